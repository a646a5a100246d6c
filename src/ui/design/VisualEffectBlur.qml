import QtQuick
import Sondrel

// The backdrop of a translucent panel. Qt Quick cannot blur what lies behind it, so the backdrop
// is a translucent fill in its material's tint. It looks the same in a window that is not active,
// and the blending mode is kept for the caller but changes nothing.
Rectangle {
    enum Material {
        HudWindow,
        UltraThin
    }
    enum BlendingMode {
        BehindWindow,
        WithinWindow
    }

    required property int material
    required property int blendingMode
    readonly property bool isActive: true
    readonly property bool isEmphasized: true

    // The heads-up material is a dark smoke whatever the desktop's appearance. The thin material is
    // the window colour, nearly opaque: without the blur, a thinner one would let what lies behind
    // show through the text drawn on it.
    color: material === VisualEffectBlur.HudWindow
           ? Qt.rgba(DesignSystem.Colors.backgroundDark.r, DesignSystem.Colors.backgroundDark.g,
                     DesignSystem.Colors.backgroundDark.b, 0.5)
           : material === VisualEffectBlur.UltraThin
             ? Qt.rgba(DesignSystem.Colors.backgroundPrimary.r, DesignSystem.Colors.backgroundPrimary.g,
                       DesignSystem.Colors.backgroundPrimary.b, 0.9)
             : "transparent"
}
