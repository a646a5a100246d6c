import QtQuick
import Sondrel

// A small busy spinner: a faint ring with a bright arc of 252 degrees, turned `arcRotation` degrees
// clockwise about the centre by whoever shows it. It takes the size of the frame it is given. The
// arc is painted once and only turned afterwards, so a turn costs no drawing of curves.
Item {
    id: spinner

    property real arcRotation: 0

    implicitWidth: 14
    implicitHeight: 14

    // The stroke is centred on the outline of the circle that fits the frame, half of it outside.
    Rectangle {
        objectName: "spinnerTrack"
        anchors.centerIn: parent
        width: Math.min(spinner.width, spinner.height) + 2
        height: width
        radius: width / 2
        color: "transparent"
        border.color: Qt.rgba(1, 1, 1, 0.2)
        border.width: 2
    }

    // From the rightmost point clockwise over the first 70 % of the same circle.
    SpinnerArc {
        objectName: "spinnerArc"
        anchors.centerIn: parent
        width: Math.min(spinner.width, spinner.height) + lineWidth
        height: width
        color: Qt.rgba(1, 1, 1, 0.8)
        lineWidth: 2
        sweepAngle: 252
        rotation: spinner.arcRotation
    }
}
