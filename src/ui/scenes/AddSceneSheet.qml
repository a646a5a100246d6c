pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// The "New Scene" sheet, 400 by 500: the name, an icon from the page's ten, and an optional prompt
// over the page's own new-scene fields, which change as the user types. It only reports the user's
// choice: "Create Scene" calls the page's create, the close button and "Cancel" its cancel.
FormSheet {
    id: sheet

    required property ScenesSettingsContentModel model

    objectName: "addSceneSheet"
    implicitWidth: 400
    title: "New Scene"
    saveTitle: "Create Scene"
    canSave: model.canCreateScene
    onCancelled: model.cancelAddScene()
    onSaved: model.createScene()

    FormFieldGroup {
        label: "Scene Name"

        FormTextField {
            objectName: "sceneNameField"
            Layout.fillWidth: true
            focus: true
            placeholderText: "Enter scene name"
            text: sheet.model.newSceneName
            onTextEdited: sheet.model.newSceneName = text
        }
    }

    FormFieldGroup {
        label: "Icon"

        Grid {
            id: iconGrid

            // Five equal columns, 8 apart; each icon centred in its column.
            readonly property real cellWidth: (width - 4 * columnSpacing) / 5

            objectName: "iconGrid"
            Layout.fillWidth: true
            columns: 5
            columnSpacing: 8
            rowSpacing: 8

            Repeater {
                model: sheet.model.availableIcons

                Item {
                    id: cell

                    required property string modelData
                    readonly property bool isChosen: modelData === sheet.model.newSceneIcon

                    width: iconGrid.cellWidth
                    height: 44

                    T.AbstractButton {
                        objectName: "iconButton_" + cell.modelData
                        anchors.centerIn: parent
                        width: 44
                        height: 44
                        focusPolicy: Qt.NoFocus
                        onClicked: sheet.model.newSceneIcon = cell.modelData

                        contentItem: Item {
                            SymbolIcon {
                                anchors.centerIn: parent
                                name: cell.modelData
                                size: SettingsAppearance.title2Size
                                color: cell.isChosen ? SettingsAppearance.white : DesignSystem.Colors.primary
                            }
                        }
                        background: Rectangle {
                            objectName: "iconButtonBackground"
                            radius: 8
                            color: cell.isChosen ? DesignSystem.Colors.primary : Color.opacity(SettingsAppearance.gray, 0.1)
                        }
                    }
                }
            }
        }
    }

    FormFieldGroup {
        label: "Prompt (optional)"

        Text {
            objectName: "promptHelp"
            Layout.fillWidth: true
            text: "Leave empty for raw transcription without LLM processing"
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: SettingsAppearance.captionSize
            color: SettingsAppearance.textSecondary
        }
        FormTextEditor {
            objectName: "scenePromptEditor"
            Layout.fillWidth: true
            implicitHeight: Math.max(120, contentHeight) + topPadding + bottomPadding
            text: sheet.model.newScenePrompt
            onTextChanged: sheet.model.newScenePrompt = text
        }
    }
}
