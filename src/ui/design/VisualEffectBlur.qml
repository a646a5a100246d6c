import QtQuick
import Sondrel

// The backdrop of a translucent panel. Qt Quick cannot blur what lies behind it, so the backdrop
// is a translucent fill in its material's tint. It looks the same in a window that is not active,
// and the blending mode is kept for the caller but changes nothing.
Rectangle {
    enum Material {
        HudWindow
    }
    enum BlendingMode {
        BehindWindow,
        WithinWindow
    }

    required property int material
    required property int blendingMode
    readonly property bool isActive: true
    readonly property bool isEmphasized: true

    // The heads-up material is a dark smoke whatever the desktop's appearance.
    color: material === VisualEffectBlur.HudWindow
           ? Qt.rgba(DesignSystem.Colors.backgroundDark.r, DesignSystem.Colors.backgroundDark.g,
                     DesignSystem.Colors.backgroundDark.b, 0.5)
           : "transparent"
}
