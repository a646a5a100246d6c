import QtQuick
import Sondrel

// One bar of a waveform, 4 wide. While animating it swings between the height it had when the
// animation started and one height drawn then, 0.4 s each way, after `delay` seconds.
Rectangle {
    id: bar

    required property bool isAnimating
    // Seconds.
    required property real delay
    required color
    required property WaveformHeightSource heightSource
    // The two ends of the current swing.
    property real startHeight: 4
    property real targetHeight: 4

    QtObject {
        id: state
        // A change of isAnimating before the bar is on screen is its first value, not a change.
        property bool onScreen: false
    }

    function startAnimation() {
        swing.stop();
        startHeight = height;
        targetHeight = heightSource.nextHeight();
        swing.start();
    }

    width: 4
    height: 4
    radius: 2

    onIsAnimatingChanged: {
        if (!state.onScreen)
            return;
        if (isAnimating) {
            startAnimation();
        } else {
            swing.stop();
            height = 4;
        }
    }
    Component.onCompleted: {
        state.onScreen = true;
        if (isAnimating)
            startAnimation();
    }

    SequentialAnimation {
        id: swing

        PauseAnimation {
            duration: bar.delay * 1000
        }
        SequentialAnimation {
            loops: Animation.Infinite

            NumberAnimation {
                target: bar
                property: "height"
                from: bar.startHeight
                to: bar.targetHeight
                duration: 400
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
            }
            NumberAnimation {
                target: bar
                property: "height"
                from: bar.targetHeight
                to: bar.startHeight
                duration: 400
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
            }
        }
    }
}
