import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// The hotkey key detector's small panel: a symbol and a title that say whether the program may watch every
// key, and while it may not, why it needs to and the way to the settings. The permission is read
// once, when the panel is shown.
Item {
    id: panel

    required property InputMonitoringPermissionModel model

    // The desktop's green and orange.
    readonly property color systemGreen: Color.hex("34C759")
    readonly property color systemOrange: Color.hex("FF9500")
    // The desktop's standard margin around a panel's content.
    readonly property real margin: 16

    objectName: "inputMonitoringPermission"
    implicitWidth: content.implicitWidth + 2 * margin
    implicitHeight: content.implicitHeight + 2 * margin

    Component.onCompleted: panel.model.checkPermission()

    // The prominent button takes the desktop's accent colour.
    SystemPalette {
        id: system

        colorGroup: SystemPalette.Active
    }

    ColumnLayout {
        id: content

        anchors.fill: parent
        anchors.margins: panel.margin
        spacing: 16

        SymbolIcon {
            objectName: "permissionSymbol"
            Layout.alignment: Qt.AlignHCenter
            name: panel.model.symbol
            size: 48
            color: panel.model.hasPermission ? panel.systemGreen : panel.systemOrange
        }

        Text {
            objectName: "permissionTitle"
            Layout.alignment: Qt.AlignHCenter
            text: panel.model.title
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.bold: true
            color: DesignSystem.Colors.textPrimary
        }

        Text {
            objectName: "permissionExplanation"
            visible: !panel.model.hasPermission
            Layout.alignment: Qt.AlignHCenter
            text: panel.model.explanation
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 10
            color: DesignSystem.Colors.textSecondary
        }

        T.Button {
            id: openSettings

            objectName: "openSettingsButton"
            visible: !panel.model.hasPermission
            Layout.alignment: Qt.AlignHCenter
            focusPolicy: Qt.NoFocus
            leftPadding: 10
            rightPadding: 10
            topPadding: 4
            bottomPadding: 4
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            text: "Open System Settings"
            contentItem: Text {
                text: openSettings.text
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: system.highlightedText
            }
            background: Rectangle {
                objectName: "openSettingsFill"
                radius: 6
                color: openSettings.down ? Qt.darker(system.highlight, 1.15) : system.highlight
            }
            onClicked: panel.model.openInputMonitoringSettings()
        }
    }
}
