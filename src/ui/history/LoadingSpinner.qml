import QtQuick
import QtQuick.Shapes

// An indeterminate spinner: an arc of three quarters of a circle that turns once a second while shown.
Item {
    id: spinner

    property color color: "gray"

    implicitWidth: 28
    implicitHeight: 28

    Shape {
        id: arc

        anchors.fill: parent

        ShapePath {
            strokeColor: spinner.color
            strokeWidth: 3
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"

            PathAngleArc {
                centerX: arc.width / 2
                centerY: arc.height / 2
                radiusX: Math.min(arc.width, arc.height) / 2 - 2
                radiusY: radiusX
                startAngle: 0
                sweepAngle: 270
            }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: spinner.visible
        }
    }
}
