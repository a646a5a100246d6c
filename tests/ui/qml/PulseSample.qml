import QtQuick
import Sondrel

// A record button with the default pulse, and a wide content with a pulse in the primary colour.
Rectangle {
    width: 300
    height: 140
    color: DesignSystem.Colors.backgroundPrimary

    PulseAnimation {
        objectName: "pulse"
        x: 50
        y: 40

        Rectangle {
            width: 60
            height: 60
            radius: 30
            color: DesignSystem.Colors.recording

            SymbolIcon {
                anchors.centerIn: parent
                name: "mic.fill"
                size: 26
                color: DesignSystem.Colors.textOnDark
            }
        }
    }

    PulseAnimation {
        objectName: "widePulse"
        x: 160
        y: 50
        color: DesignSystem.Colors.primary

        Rectangle {
            width: 100
            height: 40
            radius: 8
            color: DesignSystem.Colors.backgroundSecondary
        }
    }
}
