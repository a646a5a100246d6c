import QtQuick
import Sondrel

// The sheet in which a stored term and its synonyms are edited.
VocabularySheetWindow {
    objectName: "editVocabularySheet"
}
