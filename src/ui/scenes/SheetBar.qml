import QtQuick
import Sondrel

// The white band at the top or the bottom of a sheet, rounded only at the sheet's corners.
Item {
    id: bar

    property bool atTop: true
    property real cornerRadius: 9

    Rectangle {
        anchors.fill: parent
        radius: bar.cornerRadius
        color: SettingsAppearance.white
    }
    Rectangle {
        width: parent.width
        height: parent.height - bar.cornerRadius
        y: bar.atTop ? bar.cornerRadius : 0
        color: SettingsAppearance.white
    }
}
