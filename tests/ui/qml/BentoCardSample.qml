import QtQuick
import Sondrel

// A resting card and a hovered one side by side.
Rectangle {
    width: 560
    height: 200
    color: DesignSystem.Colors.backgroundPrimary

    component CardContent: Column {
        spacing: 6
        Text {
            text: "Today's Stats"
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: DesignSystem.Colors.textPrimary
        }
        Text {
            width: 200
            text: "A card lifts while the pointer is over it."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: DesignSystem.Colors.textSecondary
        }
    }

    BentoCard {
        objectName: "card"
        x: 30
        y: 40
        CardContent {}
    }

    BentoCard {
        objectName: "hoveredCard"
        x: 290
        y: 40
        isHovering: true
        CardContent {}
    }
}
