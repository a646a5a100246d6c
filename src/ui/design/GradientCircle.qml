import QtQuick

// A disc filling its square, painted with a linear gradient from the top-leading to the
// bottom-trailing corner. Painted, so that the edge is smooth on every renderer.
Canvas {
    id: circle

    property color startColor
    property color endColor: startColor

    onStartColorChanged: requestPaint()
    onEndColorChanged: requestPaint()

    onPaint: {
        const context = getContext("2d");
        context.reset();
        const fill = context.createLinearGradient(0, 0, width, height);
        fill.addColorStop(0, startColor);
        fill.addColorStop(1, endColor);
        context.fillStyle = fill;
        context.beginPath();
        context.arc(width / 2, height / 2, Math.min(width, height) / 2, 0, 2 * Math.PI);
        context.fill();
    }
}
