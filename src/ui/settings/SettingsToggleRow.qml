import QtQuick
import QtQuick.Layouts
import Sondrel

// A switch row of a settings card: the symbol in a 24-wide column, the title, and the switch at the
// trailing edge. `toggled` reports the user's flip with the new value; `isOn` follows the owner.
RowLayout {
    id: row

    required property string icon
    required property string title
    required property bool isOn

    signal toggled(bool on)

    Layout.fillWidth: true
    spacing: 8

    Item {
        implicitWidth: 24
        implicitHeight: 13

        SymbolIcon {
            objectName: "toggleRowIcon"
            anchors.centerIn: parent
            name: row.icon
            size: 13
            color: SettingsAppearance.textSecondary
        }
    }
    Text {
        objectName: "toggleRowTitle"
        text: row.title
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: SettingsAppearance.textPrimary
    }
    Item {
        Layout.fillWidth: true
    }
    SettingsSwitch {
        objectName: "toggleRowSwitch"
        checked: row.isOn
        onToggled: row.toggled(checked)
    }
}
