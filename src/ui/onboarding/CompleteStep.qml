pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Sondrel

// The last page: a check mark, the step's title and subtitle, and the quick start guide.
OnboardingScrollPage {
    id: page

    required property OnboardingViewModel model

    objectName: "completeStep"

    spacing: 20

    Item {
        width: page.width
        height: 100 + 16

        Rectangle {
            objectName: "completeCircle"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 16
            width: 100
            height: 100
            radius: 50
            color: Color.opacity(DesignSystem.Colors.success, 0.1)

            SymbolIcon {
                objectName: "completeSymbol"
                anchors.centerIn: parent
                name: "checkmark.circle.fill"
                size: 56
                color: DesignSystem.Colors.success
            }
        }
    }

    Column {
        width: page.width
        spacing: 8

        StepTitle {
            width: parent.width
            text: page.model.title
        }
        Text {
            objectName: "stepSubtitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.model.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: DesignSystem.Colors.textSecondary
        }
    }

    Rectangle {
        objectName: "quickStartGuide"
        x: 32
        width: page.width - 64
        height: guide.implicitHeight + 28
        radius: 10
        color: DesignSystem.Colors.backgroundSecondary

        FontMetrics {
            id: guideMetrics

            font.pixelSize: 13
        }

        Column {
            id: guide

            x: 14
            y: 14
            width: parent.width - 28
            spacing: 10

            Text {
                objectName: "quickStartTitle"
                text: "Quick Start Guide"
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: DesignSystem.Colors.textPrimary
            }

            Repeater {
                // Fixed texts but the hotkey's name, which the first marks in bold (the names hold no markup).
                model: [
                    {
                        number: "1",
                        text: "Hold <b>" + page.model.hotkeyText + "</b> key to start recording"
                    },
                    {
                        number: "2",
                        text: "Speak your message"
                    },
                    {
                        number: "3",
                        text: "Release to process and auto-insert"
                    }
                ]

                RowLayout {
                    id: guideRow

                    required property var modelData

                    objectName: "quickStartRow"
                    width: guide.width
                    spacing: 10

                    // The numbered filled circle, drawn: the symbol font has only numbered squares.
                    Rectangle {
                        objectName: "quickStartSymbol"
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: Math.max(0, (guideMetrics.height - height) / 2)
                        implicitWidth: 13
                        implicitHeight: 13
                        radius: 6.5
                        color: DesignSystem.Colors.primary

                        Text {
                            anchors.centerIn: parent
                            text: guideRow.modelData.number
                            textFormat: Text.PlainText
                            font.pixelSize: 9
                            font.weight: Font.Bold
                            color: "white"
                        }
                    }
                    Text {
                        objectName: "quickStartText"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        text: guideRow.modelData.text
                        textFormat: Text.StyledText
                        wrapMode: Text.Wrap
                        font.pixelSize: 13
                        color: DesignSystem.Colors.textPrimary
                    }
                }
            }
        }
    }

    Item {
        width: page.width
        height: 16
    }
}
