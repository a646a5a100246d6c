import QtQuick
import QtQuick.Templates as T
import Sondrel

// One hotkey preset: its label on a rounded chip, filled with the primary colour while it is the
// current hotkey, else gray that darkens under the pointer.
T.AbstractButton {
    id: button

    required property string label
    required property bool isActive
    readonly property bool isHovering: hovered

    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: Text {
        objectName: "presetLabel"
        text: button.label
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: button.isActive ? Font.DemiBold : Font.Normal
        color: button.isActive ? SettingsAppearance.white : SettingsAppearance.textPrimary
    }

    background: Rectangle {
        objectName: "presetBackground"
        radius: 8
        color: button.isActive ? DesignSystem.Colors.primary
                               : Color.opacity(SettingsAppearance.gray, button.isHovering ? 0.2 : 0.1)
    }
}
