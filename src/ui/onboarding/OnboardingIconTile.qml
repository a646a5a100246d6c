import QtQuick
import Sondrel

// The 44 by 44 tile of an onboarding row: the symbol in its tint on the same tint at a tenth.
Rectangle {
    id: tile

    property string icon
    property color tint

    implicitWidth: 44
    implicitHeight: 44
    radius: 10
    color: Color.opacity(tile.tint, 0.1)

    SymbolIcon {
        objectName: "tileSymbol"
        anchors.centerIn: parent
        name: tile.icon
        size: 20
        color: tile.tint
    }
}
