import Sondrel

// The sheet of a new snippet: empty fields, "All Scenes", and the note on variables.
SnippetSheet {
    objectName: "addSnippetSheet"
    title: "New Snippet"
    saveTitle: "Create Snippet"
    showsVariablesHelp: true
}
