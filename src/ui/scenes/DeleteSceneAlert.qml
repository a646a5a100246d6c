import QtQuick
import QtQuick.Layouts
import Sondrel

// "Delete Scene": asks before the selected scene goes. "Delete" deletes it; "Cancel" and Escape
// leave everything as it was.
ModalSheet {
    id: alert

    required property ScenesSettingsContentModel model

    objectName: "deleteSceneAlert"
    width: 260
    padding: 20
    fill: SettingsAppearance.white
    visible: model.showingDeleteConfirm
    onClosed: model.dismissDeleteConfirm()

    contentItem: ColumnLayout {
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

            SheetButton {
                objectName: "deleteAlertCancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                leftPadding: 0
                rightPadding: 0
                topPadding: 5
                bottomPadding: 5
                text: "Cancel"
                fill: Color.opacity(SettingsAppearance.gray, 0.15)
                onClicked: alert.model.dismissDeleteConfirm()
            }
            SheetButton {
                objectName: "deleteAlertDelete"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                leftPadding: 0
                rightPadding: 0
                topPadding: 5
                bottomPadding: 5
                text: "Delete"
                textColor: DesignSystem.Colors.recording
                fill: Color.opacity(SettingsAppearance.gray, 0.15)
                onClicked: alert.model.deleteScene()
            }
        }
    }
}
