pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// The guide to the permission to watch every key: a large symbol, the title, then either the four
// steps or the success text, and the buttons at the bottom. 500 wide and at least 400 high; it is as
// tall as its content needs, so that the steps and the buttons are never cut.
Item {
    id: guide

    required property InputMonitoringGuideViewModel model

    readonly property color brandStart: Color.hex("667eea")
    readonly property color brandEnd: Color.hex("764ba2")
    // The desktop's green and gray.
    readonly property color systemGreen: Color.hex("34C759")
    readonly property color systemGray: Color.hex("8E8E93")

    objectName: "inputMonitoringGuide"
    implicitWidth: 500
    implicitHeight: Math.max(400, content.implicitHeight)

    Component.onCompleted: guide.model.appear()

    ColumnLayout {
        id: content

        anchors.fill: parent
        spacing: 24

        GradientSymbol {
            objectName: "guideIcon"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 20
            name: guide.model.iconSymbol
            size: 64
            startColor: guide.model.hasPermission ? guide.systemGreen : guide.brandStart
            endColor: guide.model.hasPermission ? guide.systemGreen : guide.brandEnd
            startPoint: Qt.point(0, 0)
            endPoint: guide.model.hasPermission ? Qt.point(0, 1) : Qt.point(1, 1)
        }

        Text {
            objectName: "guideTitle"
            Layout.alignment: Qt.AlignHCenter
            text: guide.model.title
            textFormat: Text.PlainText
            font.pixelSize: 24
            font.bold: true
            color: DesignSystem.Colors.textPrimary
        }

        Text {
            objectName: "grantedText"
            visible: guide.model.hasPermission
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            text: guide.model.grantedText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 14
            color: DesignSystem.Colors.textSecondary
        }

        ColumnLayout {
            objectName: "instructions"
            visible: !guide.model.hasPermission
            Layout.fillWidth: true
            spacing: 16

            Text {
                objectName: "explanation"
                Layout.fillWidth: true
                Layout.leftMargin: 40
                Layout.rightMargin: 40
                text: guide.model.explanation
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 14
                color: DesignSystem.Colors.textSecondary
            }

            ColumnLayout {
                objectName: "steps"
                Layout.fillWidth: true
                Layout.leftMargin: 40
                Layout.rightMargin: 40
                spacing: 12

                Repeater {
                    model: ["Click 'Open System Settings' below", "Find 'Sondrel' in the list",
                        "Toggle the switch to enable access", "Come back to this window"]

                    StepRow {
                        required property int index
                        required property string modelData

                        objectName: "step" + (index + 1)
                        Layout.fillWidth: true
                        number: index + 1
                        text: modelData
                        startColor: guide.brandStart
                        endColor: guide.brandEnd
                    }
                }
            }
        }

        Item {
            objectName: "spacer"
            Layout.fillHeight: true
        }

        ColumnLayout {
            objectName: "buttons"
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            Layout.bottomMargin: 20
            spacing: 12

            GuideButton {
                objectName: "continueButton"
                visible: guide.model.hasPermission
                Layout.fillWidth: true
                text: "Continue"
                startColor: guide.brandStart
                endColor: guide.brandEnd
                onClicked: guide.model.continueWithPermission()
            }

            GuideButton {
                objectName: "openSettingsButton"
                visible: !guide.model.hasPermission
                Layout.fillWidth: true
                symbol: "gearshape.fill"
                text: "Open System Settings"
                startColor: guide.brandStart
                endColor: guide.brandEnd
                onClicked: guide.model.openSystemSettings()
            }

            GuideButton {
                objectName: "checkButton"
                visible: !guide.model.hasPermission
                enabled: !guide.model.isChecking
                Layout.fillWidth: true
                showsSpinner: guide.model.isChecking
                text: guide.model.checkButtonText
                textColor: guide.brandStart
                startColor: Color.opacity(guide.systemGray, 0.1)
                onClicked: guide.model.checkPermissionManually()
            }

            T.AbstractButton {
                objectName: "closeButton"
                Layout.alignment: Qt.AlignHCenter
                focusPolicy: Qt.NoFocus
                implicitWidth: implicitContentWidth
                implicitHeight: implicitContentHeight
                contentItem: Text {
                    objectName: "closeText"
                    text: guide.model.closeButtonText
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: DesignSystem.Colors.textSecondary
                }
                onClicked: guide.model.close()
            }
        }
    }
}
