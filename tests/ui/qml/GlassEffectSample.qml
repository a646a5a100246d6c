import QtQuick
import Sondrel

// Glass panels and a bare backdrop over a striped ground, so that their translucency shows.
Rectangle {
    width: 520
    height: 200
    color: DesignSystem.Colors.backgroundPrimary

    Row {
        anchors.fill: parent
        Repeater {
            model: 13
            Rectangle {
                required property int index
                width: 40
                height: 200
                color: index % 2 ? DesignSystem.Colors.primary : DesignSystem.Colors.warning
            }
        }
    }

    GlassEffect {
        objectName: "glass"
        x: 30
        y: 40

        Text {
            x: 20
            y: 16
            width: 140
            height: 88
            text: "Glass, radius 16"
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: DesignSystem.Colors.textPrimary
        }
    }

    GlassEffect {
        objectName: "roundGlass"
        x: 230
        y: 40
        cornerRadius: 40

        Text {
            x: 24
            y: 30
            width: 116
            height: 50
            text: "Radius 40"
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: DesignSystem.Colors.textPrimary
        }
    }

    VisualEffectBlur {
        objectName: "blur"
        x: 420
        y: 40
        width: 80
        height: 120
        material: VisualEffectBlur.HudWindow
        blendingMode: VisualEffectBlur.BehindWindow
    }
}
