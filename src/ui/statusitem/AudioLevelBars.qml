pragma ComponentBehavior: Bound

import QtQuick
import Sondrel

// Three short red bars that grow with the microphone level. They stand at their resting heights
// until the level first changes, then follow each change within 0.1 s.
Row {
    id: levelBars

    required property real level

    spacing: 3

    AudioLevelMeter {
        id: meter

        level: levelBars.level
    }

    Repeater {
        model: meter.barCount

        Rectangle {
            required property int index

            objectName: "levelBar"
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: meter.barHeights[index]
            radius: 1.5
            color: Color.hex("ef4444")

            Behavior on height {
                NumberAnimation {
                    duration: meter.levelAnimation.duration
                    easing: meter.levelAnimation.easing
                }
            }
        }
    }
}
