import QtQuick
import Sondrel

// Waveforms: one driven by the test's heights, one with random heights, and two with no bars.
Rectangle {
    id: sample

    required property WaveformHeightSource heights
    property bool animating: false
    property int barCount: 12

    width: 260
    height: 120
    color: DesignSystem.Colors.backgroundPrimary

    WaveformView {
        objectName: "waveform"
        x: 20
        y: 40
        isAnimating: sample.animating
        barCount: sample.barCount
        heightSource: sample.heights
    }

    WaveformView {
        objectName: "randomWaveform"
        x: 140
        y: 40
        isAnimating: true
        color: DesignSystem.Colors.recording
    }

    WaveformView {
        objectName: "emptyWaveform"
        x: 20
        y: 100
        isAnimating: true
        barCount: 0
    }

    WaveformView {
        objectName: "negativeWaveform"
        x: 140
        y: 100
        isAnimating: true
        barCount: -3
    }
}
