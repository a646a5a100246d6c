import QtQuick
import Sondrel

// A frosted rounded panel behind its content.
RoundedSurface {
    id: glass

    cornerRadius: 16
    backdrop: VisualEffectBlur {
        objectName: "glassBackdrop"
        anchors.fill: parent
        radius: glass.cornerRadius
        material: VisualEffectBlur.HudWindow
        blendingMode: VisualEffectBlur.WithinWindow
    }
    fill: DesignSystem.Colors.glassBackground
    borderColor: DesignSystem.Colors.glassBorder
    borderWidth: 1
    shadowColor: DesignSystem.Shadows.subtle.color
    shadowRadius: DesignSystem.Shadows.subtle.radius
    shadowX: DesignSystem.Shadows.subtle.x
    shadowY: DesignSystem.Shadows.subtle.y
}
