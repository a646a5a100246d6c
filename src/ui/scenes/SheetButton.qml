import QtQuick
import QtQuick.Templates as T
import Sondrel

// A button of a sheet's footer: its title on a rounded fill, 20 in from the sides and 8 from the top
// and the bottom.
T.AbstractButton {
    id: button

    property color textColor: SettingsAppearance.textPrimary
    property color fill: "transparent"

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    leftPadding: 20
    rightPadding: 20
    topPadding: 8
    bottomPadding: 8
    focusPolicy: Qt.NoFocus

    contentItem: Text {
        objectName: "sheetButtonTitle"
        text: button.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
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
