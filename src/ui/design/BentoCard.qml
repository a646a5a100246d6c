import QtQuick
import Sondrel

// A padded card behind its content that lifts while `isHovering`; the view that uses it tracks the
// pointer and passes the flag in.
RoundedSurface {
    id: card

    property bool isHovering: false
    readonly property shadowToken shadow: isHovering ? DesignSystem.Shadows.medium : DesignSystem.Shadows.subtle

    cornerRadius: 16
    padding: 20
    fill: DesignSystem.Colors.backgroundSecondary
    shadowColor: shadow.color
    shadowRadius: shadow.radius
    shadowY: isHovering ? 4 : 2
    scale: isHovering ? 1.02 : 1

    Behavior on scale {
        NumberAnimation {
            duration: DesignSystem.Animations.standard.duration
            easing: DesignSystem.Animations.standard.easing
        }
    }
    Behavior on shadowColor {
        ColorAnimation {
            duration: DesignSystem.Animations.standard.duration
            easing: DesignSystem.Animations.standard.easing
        }
    }
    Behavior on shadowRadius {
        NumberAnimation {
            duration: DesignSystem.Animations.standard.duration
            easing: DesignSystem.Animations.standard.easing
        }
    }
    Behavior on shadowY {
        NumberAnimation {
            duration: DesignSystem.Animations.standard.duration
            easing: DesignSystem.Animations.standard.easing
        }
    }
}
