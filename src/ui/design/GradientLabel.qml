pragma ComponentBehavior: Bound

import QtQuick
import Sondrel

// A symbol and a text side by side, painted with a colour gradient from the leading to the trailing
// edge. Drawing a gradient into text takes a shader, which the software renderer lacks, so the label
// is drawn in narrow vertical strips, each in the gradient's colour at its middle: the steps are too
// fine to see and the text keeps its ordinary rendering.
Item {
    id: label

    property string symbol
    property real symbolSize: 13
    property string text
    property real fontSize: 13
    property int fontWeight: Font.Normal
    property real spacing: 4
    property color startColor
    property color endColor
    // Strips of about 4 pixels.
    readonly property int strips: Math.max(1, Math.ceil(width / 4))

    implicitWidth: layout.implicitWidth
    implicitHeight: layout.implicitHeight

    function colorAt(fraction) {
        return Qt.rgba(startColor.r + (endColor.r - startColor.r) * fraction,
                       startColor.g + (endColor.g - startColor.g) * fraction,
                       startColor.b + (endColor.b - startColor.b) * fraction,
                       startColor.a + (endColor.a - startColor.a) * fraction)
    }

    // Sizes the label; the strips draw it.
    SymbolLabel {
        id: layout

        visible: false
        spacing: label.spacing
        symbol: label.symbol
        symbolSize: label.symbolSize
        text: label.text
        fontSize: label.fontSize
        fontWeight: label.fontWeight
    }

    Repeater {
        model: label.strips

        Item {
            id: strip

            required property int index
            x: Math.floor(index * label.width / label.strips)
            width: Math.floor((index + 1) * label.width / label.strips) - x
            height: label.height
            clip: true

            SymbolLabel {
                x: -strip.x
                height: strip.height
                spacing: label.spacing
                symbol: label.symbol
                symbolSize: label.symbolSize
                text: label.text
                fontSize: label.fontSize
                fontWeight: label.fontWeight
                color: label.colorAt((strip.index + 0.5) / label.strips)
            }
        }
    }
}
