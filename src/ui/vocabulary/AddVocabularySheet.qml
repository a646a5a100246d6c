import QtQuick
import Sondrel

// The sheet in which a new term is added.
VocabularySheetWindow {
    objectName: "addVocabularySheet"
}
