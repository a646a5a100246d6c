import QtQuick
import Sondrel

// A level meter as a track filling from the leading edge, indigo turning red toward the full
// level. It takes the size its container gives it; the level is held to 0–1.
Item {
    id: indicator

    required property real level

    AudioLevelMeter {
        id: meter

        level: indicator.level
    }

    Rectangle {
        objectName: "levelTrack"
        anchors.fill: parent
        radius: 2
        color: Color.opacity(DesignSystem.Colors.textPrimary, 0.1)
    }

    Rectangle {
        objectName: "levelFill"
        width: indicator.width * meter.fraction
        height: indicator.height
        radius: 2
        gradient: Gradient {
            orientation: Gradient.Horizontal

            GradientStop {
                position: 0
                color: Color.hex("6366f1")
            }
            GradientStop {
                position: 1
                color: Color.hex("ef4444")
            }
        }

        Behavior on width {
            NumberAnimation {
                duration: meter.levelAnimation.duration
                easing: meter.levelAnimation.easing
            }
        }
    }
}
