import QtQuick
import Sondrel

// One symbol large in a colour, an unknown name, and a symbol with neither size nor colour.
Rectangle {
    width: 200
    height: 80
    color: DesignSystem.Colors.backgroundPrimary

    SymbolIcon {
        objectName: "mic"
        x: 16
        y: 16
        name: "mic.fill"
        size: 48
        color: DesignSystem.Colors.recording
    }
    SymbolIcon {
        objectName: "unknown"
        x: 80
        y: 16
        name: "no.such.symbol"
        size: 48
        color: DesignSystem.Colors.textSecondary
    }
    SymbolIcon {
        objectName: "plain"
        x: 150
        y: 30
        name: "waveform"
    }
}
