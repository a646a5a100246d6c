import QtQuick
import QtQuick.Templates as T
import Sondrel

// Makes the selected scene the one the next dictation uses; reads "Active Scene" in green and does
// nothing while it already is.
T.AbstractButton {
    id: button

    required property ScenesSettingsContentModel model
    readonly property color tint: model.isActive ? DesignSystem.Colors.success : DesignSystem.Colors.primary

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    focusPolicy: Qt.NoFocus
    enabled: !model.isActive
    onClicked: model.setAsActive()

    contentItem: Row {
        spacing: 6

        SymbolIcon {
            objectName: "activeButtonSymbol"
            anchors.verticalCenter: parent.verticalCenter
            name: button.model.activeButtonSymbol
            size: 12
            color: button.model.isActive ? DesignSystem.Colors.success : SettingsAppearance.textSecondary
        }
        Text {
            objectName: "activeButtonTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: button.model.activeButtonTitle
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Medium
            color: button.tint
        }
    }
    background: Rectangle {
        objectName: "activeButtonBackground"
        radius: 16
        color: Color.opacity(button.tint, 0.1)
    }
}
