import QtQuick
import Sondrel

// A named symbol drawn as a glyph of the symbol font, `size` pixels square.
Item {
    id: symbol

    property string name
    property color color: DesignSystem.Colors.textPrimary
    // The platform's body text size, for places that give none.
    property real size: 13

    implicitWidth: size
    implicitHeight: size

    Text {
        objectName: "symbolGlyph"
        anchors.centerIn: parent
        text: SymbolFont.glyph(symbol.name)
        textFormat: Text.PlainText
        color: symbol.color
        font.family: SymbolFont.family
        font.pixelSize: symbol.size
    }
}
