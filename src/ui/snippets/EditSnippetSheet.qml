import Sondrel

// The sheet of a stored snippet, filled from it.
SnippetSheet {
    objectName: "editSnippetSheet"
    title: "Edit Snippet"
    saveTitle: "Save Changes"
}
