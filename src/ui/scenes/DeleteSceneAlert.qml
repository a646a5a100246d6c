import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// "Delete Scene": asks before the selected scene goes. "Delete" deletes it; "Cancel" leaves
// everything as it was.
Rectangle {
    id: alert

    component AlertButton: T.AbstractButton {
        id: button

        property color textColor: SettingsAppearance.textPrimary

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        topPadding: 5
        bottomPadding: 5
        focusPolicy: Qt.NoFocus

        contentItem: Text {
            text: button.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: SettingsAppearance.bodySize
            color: button.textColor
        }
        background: Rectangle {
            radius: 6
            color: Color.opacity(SettingsAppearance.gray, button.down ? 0.3 : 0.15)
        }
    }

    required property ScenesSettingsContentModel model

    objectName: "deleteSceneAlert"
    implicitWidth: 260
    implicitHeight: column.implicitHeight + 40
    radius: 10
    color: SettingsAppearance.white
    border.color: SettingsAppearance.fieldBorder
    border.width: 1

    ColumnLayout {
        id: column

        x: 20
        y: 20
        width: alert.width - 40
        spacing: 8

        Text {
            objectName: "deleteAlertTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Delete Scene"
            textFormat: Text.PlainText
            font.pixelSize: SettingsAppearance.headlineSize
            font.weight: Font.Bold
            color: SettingsAppearance.textPrimary
        }
        Text {
            objectName: "deleteAlertMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: alert.model.deleteConfirmMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: SettingsAppearance.subheadlineSize
            color: SettingsAppearance.textPrimary
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 8

            AlertButton {
                objectName: "deleteAlertCancel"
                text: "Cancel"
                onClicked: alert.model.dismissDeleteConfirm()
            }
            AlertButton {
                objectName: "deleteAlertDelete"
                text: "Delete"
                textColor: DesignSystem.Colors.recording
                onClicked: alert.model.deleteScene()
            }
        }
    }
}
