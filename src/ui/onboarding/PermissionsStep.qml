import QtQuick
import QtQuick.Templates as T
import Sondrel

// The microphone and accessibility permissions, each with its Grant button while not granted, and
// "Refresh Status", which reads both again.
OnboardingScrollPage {
    id: page

    required property OnboardingViewModel model

    objectName: "permissionsStep"

    spacing: 24
    topPadding: 24

    StepTitle {
        width: page.width
        text: page.model.title
    }

    Text {
        objectName: "permissionsIntro"
        width: page.width
        horizontalAlignment: Text.AlignHCenter
        text: "Sondrel needs these permissions to work properly"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: DesignSystem.Colors.textSecondary
    }

    Column {
        x: 32
        width: page.width - 64
        spacing: 16

        PermissionRow {
            objectName: "microphoneRow"
            width: parent.width
            icon: "mic.fill"
            title: "Microphone Access"
            description: "Required for voice recording"
            isGranted: page.model.hasMicrophonePermission
            onRequest: page.model.requestMicrophonePermission()
        }

        PermissionRow {
            objectName: "accessibilityRow"
            width: parent.width
            icon: "hand.tap.fill"
            title: "Accessibility"
            description: "Required for auto-paste functionality"
            isGranted: page.model.hasAccessibilityPermission
            onRequest: page.model.requestAccessibilityPermission()
        }
    }

    Item {
        width: page.width
        height: refreshButton.height + 16

        T.AbstractButton {
            id: refreshButton

            objectName: "refreshButton"
            anchors.horizontalCenter: parent.horizontalCenter
            focusPolicy: Qt.NoFocus
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight
            contentItem: Row {
                spacing: 8

                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow.clockwise"
                    size: 14
                    color: DesignSystem.Colors.primary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Refresh Status"
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: DesignSystem.Colors.primary
                }
            }
            onClicked: page.model.checkPermissions()
        }
    }
}
