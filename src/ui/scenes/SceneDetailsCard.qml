import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// The selected scene's details: its symbol and name, the "Built-in" badge or the delete button, and
// its prompt, which a click on the box or "Edit" turns into an editor with "Cancel" and "Save".
BentoCardView {
    id: card

    required property ScenesSettingsContentModel model

    title: "Scene Details"
    icon: "info.circle.fill"
    iconColor: SettingsAppearance.textSecondary

    RowLayout {
        objectName: "sceneDetailsHeader"
        Layout.fillWidth: true
        spacing: 8

        SymbolIcon {
            objectName: "sceneDetailsIcon"
            name: card.model.selectedIcon
            size: SettingsAppearance.title2Size
            color: DesignSystem.Colors.primary
        }
        Text {
            objectName: "sceneDetailsName"
            // Its own width, shortened only when the header has no more room for the delete button.
            Layout.fillWidth: true
            Layout.maximumWidth: Math.ceil(implicitWidth)
            Layout.minimumWidth: Math.min(Math.ceil(implicitWidth), 40)
            text: card.model.selectedName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: SettingsAppearance.headlineSize
            font.weight: Font.DemiBold
            color: SettingsAppearance.textPrimary
        }
        Rectangle {
            objectName: "builtInBadge"
            visible: card.model.selectedIsBuiltIn
            implicitWidth: badgeText.implicitWidth + 12
            implicitHeight: badgeText.implicitHeight + 4
            radius: 4
            color: Color.opacity(SettingsAppearance.gray, 0.2)

            Text {
                id: badgeText

                anchors.centerIn: parent
                text: "Built-in"
                textFormat: Text.PlainText
                font.pixelSize: SettingsAppearance.captionSize
                font.weight: Font.Medium
                color: SettingsAppearance.textPrimary
            }
        }
        Item {
            Layout.fillWidth: true
        }
        T.AbstractButton {
            id: deleteButton

            objectName: "deleteSceneButton"
            visible: !card.model.selectedIsBuiltIn
            implicitWidth: 16
            implicitHeight: 16
            hoverEnabled: true
            focusPolicy: Qt.NoFocus
            onClicked: card.model.askToDelete()

            contentItem: SymbolIcon {
                name: "trash"
                size: 14
                color: DesignSystem.Colors.recording
            }

            HoverTip {
                objectName: "deleteSceneTip"
                visible: deleteButton.hovered && !card.model.showingDeleteConfirm
                text: "Delete this scene"
            }
        }
    }

    RowLayout {
        objectName: "promptLabelRow"
        Layout.fillWidth: true
        spacing: 8

        Text {
            objectName: "promptLabel"
            text: "Prompt:"
            textFormat: Text.PlainText
            font.pixelSize: SettingsAppearance.captionSize
            color: SettingsAppearance.textSecondary
        }
        Item {
            Layout.fillWidth: true
        }
        T.AbstractButton {
            objectName: "editPromptButton"
            visible: !card.model.isEditingPrompt
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight
            focusPolicy: Qt.NoFocus
            onClicked: card.model.editPrompt()

            contentItem: Row {
                spacing: 4

                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "pencil"
                    size: 11
                    color: DesignSystem.Colors.primary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Edit"
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: DesignSystem.Colors.primary
                }
            }
        }
        Row {
            visible: card.model.isEditingPrompt
            spacing: 8

            T.AbstractButton {
                objectName: "cancelPromptButton"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: implicitContentWidth
                implicitHeight: implicitContentHeight
                focusPolicy: Qt.NoFocus
                onClicked: card.model.cancelPromptEdit()

                contentItem: Text {
                    text: "Cancel"
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: SettingsAppearance.textSecondary
                }
            }
            T.AbstractButton {
                objectName: "savePromptButton"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                leftPadding: 10
                rightPadding: 10
                topPadding: 4
                bottomPadding: 4
                focusPolicy: Qt.NoFocus
                onClicked: card.model.savePrompt()

                contentItem: Text {
                    text: "Save"
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: SettingsAppearance.white
                }
                background: Rectangle {
                    radius: 4
                    color: DesignSystem.Colors.primary
                }
            }
        }
    }

    Rectangle {
        objectName: "promptBox"
        visible: !card.model.isEditingPrompt
        Layout.fillWidth: true
        implicitHeight: promptText.implicitHeight
        radius: 8
        color: Color.opacity(SettingsAppearance.gray, 0.1)

        Text {
            id: promptText

            objectName: "promptText"
            width: parent.width
            padding: 12
            text: card.model.promptText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: SettingsAppearance.textPrimary
        }
        TapHandler {
            onTapped: card.model.editPrompt()
        }
    }

    FormTextEditor {
        objectName: "promptEditor"
        visible: card.model.isEditingPrompt
        Layout.fillWidth: true
        text: card.model.editingPrompt
        onTextChanged: card.model.editingPrompt = text

        background: Rectangle {
            objectName: "promptEditorFrame"
            radius: 8
            color: SettingsAppearance.white
            border.color: DesignSystem.Colors.primary
            border.width: 1
        }
    }
    Text {
        objectName: "promptEditorHelp"
        visible: card.model.isEditingPrompt
        Layout.fillWidth: true
        text: "Leave empty for raw transcription without LLM processing"
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: SettingsAppearance.captionSize
        font.weight: Font.Medium
        color: SettingsAppearance.textSecondary
    }
}
