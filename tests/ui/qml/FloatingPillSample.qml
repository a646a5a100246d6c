import QtQuick
import Sondrel

// The same content in a resting and an expanded pill, which must look alike.
Rectangle {
    width: 440
    height: 120
    color: DesignSystem.Colors.backgroundPrimary

    component PillContent: Row {
        spacing: 8
        padding: 14
        leftPadding: 20
        rightPadding: 20

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "mic.fill"
            size: 18
            color: DesignSystem.Colors.textOnDark
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Listening"
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: DesignSystem.Colors.textOnDark
        }
    }

    FloatingPillStyle {
        objectName: "pill"
        x: 30
        y: 30
        PillContent {}
    }

    FloatingPillStyle {
        objectName: "expandedPill"
        x: 240
        y: 30
        isExpanded: true
        PillContent {}
    }
}
