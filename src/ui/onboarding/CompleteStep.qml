pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Sondrel

// The last page: a check mark, the step's title and subtitle, and the quick start guide.
OnboardingScrollPage {
    id: page

    required property OnboardingViewModel model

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
                // Fixed texts; the first marks the key in bold.
                model: [
                    {
                        symbol: "1.circle.fill",
                        text: "Hold <b>Fn</b> key to start recording"
                    },
                    {
                        symbol: "2.circle.fill",
                        text: "Speak your message"
                    },
                    {
                        symbol: "3.circle.fill",
                        text: "Release to process and auto-insert"
                    }
                ]

                RowLayout {
                    required property var modelData

                    objectName: "quickStartRow"
                    width: guide.width
                    spacing: 10

                    SymbolIcon {
                        objectName: "quickStartSymbol"
                        Layout.alignment: Qt.AlignTop
                        name: parent.modelData.symbol
                        color: DesignSystem.Colors.primary
                    }
                    Text {
                        objectName: "quickStartText"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        text: parent.modelData.text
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
