pragma ComponentBehavior: Bound

import QtQuick
import Sondrel

// A row of bars that swing to random heights while `isAnimating`.
Row {
    id: waveform

    required property bool isAnimating
    property int barCount: 12
    property color color: DesignSystem.Colors.primary
    // Where the bars draw their heights; a test hands in one it controls.
    property WaveformHeightSource heightSource: WaveformHeightSource {}

    spacing: 3

    Repeater {
        // A negative count draws no bars.
        model: Math.max(0, waveform.barCount)

        WaveformBar {
            required property int index

            objectName: "waveformBar"
            anchors.verticalCenter: parent.verticalCenter
            isAnimating: waveform.isAnimating
            delay: index * 0.05
            color: waveform.color
            heightSource: waveform.heightSource
        }
    }
}
