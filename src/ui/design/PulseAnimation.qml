import QtQuick
import Sondrel

// A ring around its content that keeps growing to one and a half times the content's size while it
// fades out, once a second, for as long as the content is shown.
Item {
    id: pulse

    default property alias content: contentArea.data
    property color color: DesignSystem.Colors.recording
    readonly property alias isPulsing: state.isPulsing

    implicitWidth: contentArea.childrenRect.x + contentArea.childrenRect.width
    implicitHeight: contentArea.childrenRect.y + contentArea.childrenRect.height

    QtObject {
        id: state
        property bool isPulsing: false
    }

    Item {
        id: contentArea
        anchors.fill: parent
    }

    // The stroke is centred on the circle inscribed in the content, half of it outside.
    Rectangle {
        id: ring
        objectName: "pulseRing"
        readonly property real diameter: Math.min(pulse.width, pulse.height)
        anchors.centerIn: parent
        width: diameter + border.width
        height: width
        radius: width / 2
        color: "transparent"
        border.color: pulse.color
        border.width: 2
        scale: 1
        opacity: 0.5
    }

    ParallelAnimation {
        running: state.isPulsing
        loops: Animation.Infinite
        NumberAnimation {
            target: ring
            property: "scale"
            from: 1
            to: 1.5
            duration: 1000
            easing.type: Easing.Bezier
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
        NumberAnimation {
            target: ring
            property: "opacity"
            from: 0.5
            to: 0
            duration: 1000
            easing.type: Easing.Bezier
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
    }

    Component.onCompleted: state.isPulsing = true
}
