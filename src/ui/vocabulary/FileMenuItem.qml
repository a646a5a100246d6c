import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// An item of the page's import and export menu: its symbol and title, highlighted under the pointer.
T.ItemDelegate {
    id: item

    required property string symbol
    required property string title

    implicitHeight: 24
    leftPadding: 8
    rightPadding: 8
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    highlighted: hovered

    contentItem: RowLayout {
        spacing: 8

        SymbolIcon {
            name: item.symbol
            size: 13
            color: item.highlighted ? SettingsAppearance.white : SettingsAppearance.textPrimary
        }
        Text {
            Layout.fillWidth: true
            text: item.title
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: SettingsAppearance.bodySize
            color: item.highlighted ? SettingsAppearance.white : SettingsAppearance.textPrimary
        }
    }

    background: Rectangle {
        radius: 4
        color: item.highlighted ? DesignSystem.Colors.primary : "transparent"
    }
}
