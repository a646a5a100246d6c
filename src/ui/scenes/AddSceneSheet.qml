pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// The "New Scene" sheet, 400 by 500: the name, an icon from the page's ten, and an optional prompt
// over the page's own new-scene fields, which change as the user types. It only reports the user's
// choice: Create calls the page's create, the close button, Cancel and Escape its cancel.
ModalSheet {
    id: sheet

    required property ScenesSettingsContentModel model

    objectName: "addSceneSheet"
    width: 400
    height: 500
    padding: 1
    visible: model.showingAddScene
    onOpened: nameField.forceActiveFocus()
    onClosed: model.dismissAddScene()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            id: header

            objectName: "addSceneHeader"
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 8

            Text {
                objectName: "addSceneHeaderTitle"
                text: "New Scene"
                textFormat: Text.PlainText
                font.pixelSize: SettingsAppearance.headlineSize
                font.weight: Font.DemiBold
                color: SettingsAppearance.textPrimary
            }
            Item {
                Layout.fillWidth: true
            }
            T.AbstractButton {
                objectName: "addSceneCloseButton"
                implicitWidth: implicitContentWidth
                implicitHeight: implicitContentHeight
                focusPolicy: Qt.NoFocus
                onClicked: sheet.model.cancelAddScene()

                contentItem: SymbolIcon {
                    name: "xmark.circle.fill"
                    size: SettingsAppearance.title2Size
                    color: SettingsAppearance.textSecondary
                }
            }
        }

        SettingsDivider {}

        Flickable {
            id: body

            objectName: "addSceneBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: form.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick

            T.ScrollBar.vertical: SheetScrollBar {}

            ColumnLayout {
                id: form

                x: 16
                y: 16
                width: body.width - 32
                spacing: 20

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    SheetLabel {
                        text: "Scene Name"
                    }
                    PlainTextField {
                        id: nameField

                        objectName: "sceneNameField"
                        Layout.fillWidth: true
                        padding: 10
                        placeholderText: "Enter scene name"
                        text: sheet.model.newSceneName
                        onTextEdited: sheet.model.newSceneName = text

                        background: Rectangle {
                            radius: 8
                            color: Color.opacity(SettingsAppearance.gray, 0.1)
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    SheetLabel {
                        text: "Icon"
                    }
                    Grid {
                        id: iconGrid

                        objectName: "iconGrid"
                        Layout.fillWidth: true
                        columns: 5
                        columnSpacing: 8
                        rowSpacing: 8

                        readonly property real cellWidth: (width - 4 * columnSpacing) / 5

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
                                        color: cell.isChosen ? DesignSystem.Colors.primary
                                                             : Color.opacity(SettingsAppearance.gray, 0.1)
                                    }
                                }
                            }
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    SheetLabel {
                        text: "Prompt (optional)"
                    }
                    Text {
                        objectName: "promptHelp"
                        Layout.fillWidth: true
                        text: "Leave empty for raw transcription without LLM processing"
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font.pixelSize: SettingsAppearance.captionSize
                        color: SettingsAppearance.textSecondary
                    }
                    PlainTextArea {
                        objectName: "scenePromptEditor"
                        Layout.fillWidth: true
                        Layout.minimumHeight: 120
                        padding: 8
                        text: sheet.model.newScenePrompt
                        onTextChanged: sheet.model.newScenePrompt = text

                        background: Rectangle {
                            radius: 8
                            color: Color.opacity(SettingsAppearance.gray, 0.1)
                        }
                    }
                }
            }
        }

        SettingsDivider {}

        RowLayout {
            id: footer

            objectName: "addSceneFooter"
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 8

            SheetButton {
                objectName: "addSceneCancelButton"
                text: "Cancel"
                textColor: SettingsAppearance.textSecondary
                fill: Color.opacity(SettingsAppearance.gray, 0.1)
                onClicked: sheet.model.cancelAddScene()
            }
            Item {
                Layout.fillWidth: true
            }
            SheetButton {
                objectName: "createSceneButton"
                text: "Create Scene"
                enabled: sheet.model.canCreateScene
                textColor: SettingsAppearance.white
                fill: sheet.model.canCreateScene ? DesignSystem.Colors.primary : SettingsAppearance.gray
                onClicked: sheet.model.createScene()
            }
        }
    }

    // The header and the footer are white up to the sheet's rounded corners.
    background: Rectangle {
        objectName: "sheetBackground"
        radius: 10
        color: SettingsAppearance.backgroundPrimary
        border.color: SettingsAppearance.fieldBorder
        border.width: 1

        SheetBar {
            x: 1
            y: 1
            width: parent.width - 2
            height: header.height + 32
        }
        SheetBar {
            atTop: false
            x: 1
            width: parent.width - 2
            height: footer.height + 32
            y: parent.height - 1 - height
        }
    }
}
