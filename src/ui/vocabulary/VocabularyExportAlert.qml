import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// The page's "Export" alert, modal over the settings window: the outcome of an export or an import and
// one "OK". Escape answers "OK" too.
T.Popup {
    id: alert

    required property string message
    required property bool showing

    signal dismissed

    objectName: "exportAlert"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: 260
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 20
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape

    onShowingChanged: showing ? open() : close()
    onClosed: dismissed()

    T.Overlay.modal: Rectangle {
        color: Color.opacity("black", 0.15)
    }

    background: Rectangle {
        radius: 12
        color: SettingsAppearance.white
        border.color: SettingsAppearance.fieldBorder
        border.width: 1
    }

    contentItem: ColumnLayout {
        spacing: 8

        Text {
            objectName: "exportAlertTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Export"
            textFormat: Text.PlainText
            font.pixelSize: SettingsAppearance.headlineSize
            font.weight: Font.DemiBold
            color: SettingsAppearance.textPrimary
        }
        Text {
            objectName: "exportAlertMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: alert.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: SettingsAppearance.subheadlineSize
            color: SettingsAppearance.textPrimary
        }
        T.AbstractButton {
            objectName: "exportAlertOK"
            Layout.fillWidth: true
            Layout.topMargin: 8
            focusPolicy: Qt.NoFocus
            topPadding: 5
            bottomPadding: 5
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            onClicked: alert.close()

            contentItem: Text {
                text: "OK"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: SettingsAppearance.bodySize
                font.weight: Font.Medium
                color: SettingsAppearance.white
            }

            background: Rectangle {
                radius: 6
                color: DesignSystem.Colors.primary
            }
        }
    }
}
