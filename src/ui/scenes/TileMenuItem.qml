import QtQuick
import QtQuick.Templates as T
import Sondrel

// A row of a TileMenu, highlighted under the pointer; a destructive one is written in red. A hidden
// row takes no place.
T.MenuItem {
    id: item

    property bool isDestructive: false

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: visible ? 22 : 0
    height: implicitHeight
    leftPadding: 12
    rightPadding: 12
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    contentItem: Text {
        text: item.text
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: SettingsAppearance.bodySize
        color: item.highlighted ? SettingsAppearance.white
                                : item.isDestructive ? DesignSystem.Colors.recording : SettingsAppearance.textPrimary
    }

    background: Rectangle {
        implicitWidth: 150
        radius: 4
        color: item.highlighted ? (item.isDestructive ? DesignSystem.Colors.recording : DesignSystem.Colors.primary)
                                : "transparent"
    }
}
