import QtQuick
import Sondrel

// A named symbol painted with a linear gradient from `startPoint` to `endPoint`, given as fractions
// of its square (0,0 the top-leading corner, 1,1 the bottom-trailing one). Painted rather than
// masked, since a mask takes a shader and the software renderer has none.
Canvas {
    id: symbol

    property string name
    property real size: 13
    property color startColor: DesignSystem.Colors.textPrimary
    property color endColor: startColor
    property point startPoint: Qt.point(0, 0)
    property point endPoint: Qt.point(1, 1)

    implicitWidth: size
    implicitHeight: size

    onNameChanged: requestPaint()
    onSizeChanged: requestPaint()
    onStartColorChanged: requestPaint()
    onEndColorChanged: requestPaint()
    onStartPointChanged: requestPaint()
    onEndPointChanged: requestPaint()

    onPaint: {
        const context = getContext("2d");
        context.reset();
        const fill = context.createLinearGradient(startPoint.x * width, startPoint.y * height,
                                                  endPoint.x * width, endPoint.y * height);
        fill.addColorStop(0, startColor);
        fill.addColorStop(1, endColor);
        context.fillStyle = fill;
        context.font = size + "px \"" + SymbolFont.family + "\"";
        context.textAlign = "center";
        context.textBaseline = "middle";
        context.fillText(SymbolFont.glyph(name), width / 2, height / 2);
    }
}
