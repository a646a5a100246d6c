pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Sondrel

// A vocabulary sheet: the form sheet of the settings pages, 450 by 520, in a window of its own that is
// modal to the settings window, which is shorter. The term, one of the five categories, the boost and
// the synonyms. It never closes itself: the close button, "Cancel", Escape and the window's own close
// button cancel, the save button saves, and the page then closes it.
Window {
    id: window

    required property VocabularySheetModel sheet
    // The window the sheet belongs to (a QQuickWindow, which the Window type does not take).
    property var hostWindow

    objectName: "vocabularySheetWindow"
    title: sheet.title
    transientParent: hostWindow
    modality: Qt.WindowModal
    flags: Qt.Dialog
    width: 450
    height: 520
    minimumWidth: 450
    maximumWidth: 450
    minimumHeight: 520
    maximumHeight: 520
    // Over the host's middle, its top edge level with the host's.
    x: hostWindow ? hostWindow.x + (hostWindow.width - width) / 2 : 0
    y: hostWindow ? hostWindow.y : 0
    color: SettingsAppearance.backgroundPrimary
    visible: true

    onClosing: close => {
        close.accepted = false;
        window.sheet.cancel();
    }

    Shortcut {
        sequence: "Escape"
        onActivated: window.sheet.cancel()
    }

    FormSheet {
        objectName: "vocabularySheet"
        anchors.fill: parent
        title: window.sheet.title
        saveTitle: window.sheet.saveButtonText
        canSave: window.sheet.canSave
        onCancelled: window.sheet.cancel()
        onSaved: window.sheet.save()

        FormFieldGroup {
            objectName: "termGroup"
            label: "Term"

            FormTextField {
                objectName: "termField"
                Layout.fillWidth: true
                focus: true
                placeholderText: "e.g., Kubernetes"
                text: window.sheet.term
                onTextEdited: window.sheet.term = text
            }
            // Why the store did not take the last save; the sheet keeps everything typed.
            Text {
                objectName: "saveError"
                Layout.fillWidth: true
                visible: text.length > 0
                text: window.sheet.saveError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: SettingsAppearance.captionSize
                color: DesignSystem.Colors.recording
            }
        }

        FormFieldGroup {
            objectName: "categoryGroup"
            label: "Category"

            GridLayout {
                objectName: "categoryGrid"
                Layout.fillWidth: true
                columns: 3
                columnSpacing: 8
                rowSpacing: 8

                Repeater {
                    model: window.sheet.categories

                    CategoryChoice {
                        required property int index

                        objectName: "categoryChoice" + index
                        // Three columns of equal width.
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        onClicked: window.sheet.chooseCategory(index)
                    }
                }
            }
        }

        ColumnLayout {
            objectName: "boostGroup"
            Layout.fillWidth: true
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Text {
                    objectName: "boostLabel"
                    text: "Boost Level"
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: SettingsAppearance.textSecondary
                }
                Item {
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "boostNumber"
                    text: window.sheet.boostText
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: DesignSystem.Colors.primary
                }
            }
            SheetSlider {
                objectName: "boostSlider"
                Layout.fillWidth: true
                value: window.sheet.sliderValue
                onMoved: window.sheet.moveSlider(value)
            }
            SheetCaption {
                objectName: "boostCaption"
                visible: !window.sheet.isEdit
                text: "Higher boost = higher recognition priority"
            }
        }

        FormFieldGroup {
            objectName: "synonymsGroup"
            label: window.sheet.synonymsLabel

            FormTextField {
                objectName: "synonymsField"
                Layout.fillWidth: true
                placeholderText: "e.g., K8s, k8s (comma separated)"
                text: window.sheet.synonymsText
                onTextEdited: window.sheet.synonymsText = text
            }
            SheetCaption {
                objectName: "synonymsHelp"
                visible: !window.sheet.isEdit
                text: "Alternative ways this term might be spoken"
            }
        }
    }
}
