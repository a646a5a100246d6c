import QtQuick
import QtQuick.Templates as T
import Sondrel

// A footer button of a form sheet: its text at 13 medium, padded 20 across and 8 down, on a fill
// with corners of 8.
T.AbstractButton {
    id: button

    property color textColor: SettingsAppearance.white
    property color fill: DesignSystem.Colors.primary

    focusPolicy: Qt.NoFocus
    leftPadding: 20
    rightPadding: 20
    topPadding: 8
    bottomPadding: 8
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: Text {
        objectName: "sheetButtonText"
        text: button.text
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: Font.Medium
        color: button.textColor
    }
    background: Rectangle {
        objectName: "sheetButtonBackground"
        radius: 8
        color: button.fill
    }
}
