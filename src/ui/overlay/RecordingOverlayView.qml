pragma ComponentBehavior: Bound

import QtQuick
import Sondrel

// The floating capsule of a dictation, centred in its 200 × 50 window: white bars while recording,
// white dots and a spinner while processing, nothing otherwise. The model decides which look shows
// and computes every bar and dot; the view only lays them out and runs the look transition.
Item {
    id: overlay

    required property RecordingOverlayModel model

    objectName: "recordingOverlay"
    implicitWidth: 200
    implicitHeight: 50

    // A look's black capsule. It grows from 95 % while it fades in and shrinks back while it fades out.
    component Capsule: Rectangle {
        required property bool shown

        anchors.centerIn: parent
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.85)
        opacity: shown ? 1 : 0
        scale: shown ? 1 : 0.95
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation {
                duration: overlay.model.lookTransition.duration
                easing: overlay.model.lookTransition.easing
            }
        }
        Behavior on scale {
            NumberAnimation {
                duration: overlay.model.lookTransition.duration
                easing: overlay.model.lookTransition.easing
            }
        }
    }

    Capsule {
        id: recordingLook

        objectName: "recordingLook"
        shown: overlay.model.look === RecordingOverlayModel.Recording
        width: bars.width + 28
        height: bars.height + 20

        // A bar taller than the row reaches into the capsule's padding and is drawn whole.
        Row {
            id: bars

            objectName: "bars"
            x: 14
            y: 10
            height: 20
            spacing: 2

            // Only a bar's height changes from frame to frame. The software renderer would paint a
            // rounded Rectangle's corners anew at each change, so there a bar is a nine-patch of
            // corners painted once; the hardware renderers draw rounded Rectangles as plain geometry
            // in one batch.
            Repeater {
                model: overlay.model.barCount
                delegate: bars.GraphicsInfo.api === GraphicsInfo.Software ? patchBar : plainBar
            }

            Component {
                id: plainBar

                Rectangle {
                    required property int index

                    objectName: "bar"
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.alignWhenCentered: false
                    width: 2.5
                    height: overlay.model.barHeights[index]
                    radius: 1
                    color: "white"
                }
            }

            Component {
                id: patchBar

                RoundedBar {
                    required property int index

                    objectName: "bar"
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.alignWhenCentered: false
                    width: 2.5
                    height: overlay.model.barHeights[index]
                    radius: 1
                    color: "white"
                }
            }
        }
    }

    Capsule {
        id: processingLook

        objectName: "processingLook"
        shown: overlay.model.look === RecordingOverlayModel.Processing
        width: processing.width + 28
        height: processing.height + 20

        Row {
            id: processing

            x: 14
            y: 10
            spacing: 10

            Row {
                objectName: "dots"
                anchors.verticalCenter: parent.verticalCenter
                anchors.alignWhenCentered: false
                spacing: 2.5

                Repeater {
                    model: overlay.model.dotCount

                    // Only its opacity changes, which the scene graph applies without drawing it again.
                    Rectangle {
                        required property int index

                        objectName: "dot"
                        width: 3
                        height: 3
                        radius: 1.5
                        color: "white"
                        opacity: overlay.model.dotOpacities[index]
                    }
                }
            }

            // It turns on the model's tick and starts afresh at each entry of the look.
            SpinnerView {
                objectName: "spinner"
                width: 14
                height: 14
                arcRotation: overlay.model.spinnerRotation
            }
        }
    }
}
