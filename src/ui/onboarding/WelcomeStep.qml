import QtQuick
import QtQuick.Layouts
import Sondrel

// The first page, not scrolling: a pulsing circle behind the waveform symbol, then the step's title
// and subtitle, all in the vertical middle. The pulse starts when the wizard's isAnimating turns true
// while this page is shown; a page built once it is true already shows the circle still, swollen.
ColumnLayout {
    id: page

    required property OnboardingViewModel model

    objectName: "welcomeStep"

    spacing: 24

    Item {
        Layout.fillHeight: true
    }

    Item {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 120
        implicitHeight: 120

        Rectangle {
            id: circle

            objectName: "welcomeCircle"
            anchors.fill: parent
            radius: width / 2
            color: Color.opacity(DesignSystem.Colors.primary, 0.1)
            scale: page.model.isAnimating ? 1.1 : 1.0

            SequentialAnimation {
                id: pulse

                objectName: "welcomePulse"
                loops: Animation.Infinite

                NumberAnimation {
                    target: circle
                    property: "scale"
                    from: 1.0
                    to: 1.1
                    duration: 2000
                    easing: DesignSystem.Animations.smooth.easing
                }
                NumberAnimation {
                    target: circle
                    property: "scale"
                    from: 1.1
                    to: 1.0
                    duration: 2000
                    easing: DesignSystem.Animations.smooth.easing
                }
            }

            Connections {
                target: page.model

                function onIsAnimatingChanged() {
                    if (page.model.isAnimating)
                        pulse.restart();
                }
            }
        }

        // The filled disc with the waveform cut out, drawn: the symbol font has the waveform alone.
        Rectangle {
            objectName: "welcomeSymbol"
            anchors.centerIn: parent
            width: 64
            height: 64
            radius: 32
            color: DesignSystem.Colors.primary

            SymbolIcon {
                objectName: "welcomeWaveform"
                anchors.centerIn: parent
                name: "waveform"
                size: 40
                color: DesignSystem.Colors.backgroundPrimary
            }
        }
    }

    Column {
        Layout.fillWidth: true
        spacing: 12

        Text {
            objectName: "stepTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.model.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 28
            font.weight: Font.Bold
            color: DesignSystem.Colors.textPrimary
        }
        Text {
            objectName: "stepSubtitle"
            x: 32
            width: parent.width - 64
            horizontalAlignment: Text.AlignHCenter
            text: page.model.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 16
            color: DesignSystem.Colors.textSecondary
        }
    }

    Item {
        Layout.fillHeight: true
    }
}
