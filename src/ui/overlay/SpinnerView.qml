import QtQuick
import QtQuick.Shapes

// A small busy spinner: a faint ring with a bright arc of 252 degrees that turns once clockwise every
// 0.8 s while the spinner is on screen. It takes the size of the frame it is given.
Item {
    id: spinner

    // Starts the turn again from 0 degrees.
    function restart() {
        turn.restart();
    }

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

    Shape {
        id: arc
        objectName: "spinnerArc"
        anchors.fill: parent

        ShapePath {
            strokeColor: Qt.rgba(1, 1, 1, 0.8)
            strokeWidth: 2
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"

            // From the rightmost point clockwise over the first 70 % of the circle.
            PathAngleArc {
                centerX: arc.width / 2
                centerY: arc.height / 2
                radiusX: Math.min(arc.width, arc.height) / 2
                radiusY: radiusX
                startAngle: 0
                sweepAngle: 252
            }
        }

        NumberAnimation on rotation {
            id: turn
            from: 0
            to: 360
            duration: 800
            loops: Animation.Infinite
            running: spinner.visible
        }
    }
}
