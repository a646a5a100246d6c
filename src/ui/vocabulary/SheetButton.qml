import QtQuick
import QtQuick.Templates as T

// A button at the foot of a vocabulary sheet: its text, 13 medium, on a rounded fill.
T.AbstractButton {
    id: button

    property color textColor
    property color fill

    focusPolicy: Qt.NoFocus
    leftPadding: 20
    rightPadding: 20
    topPadding: 8
    bottomPadding: 8
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: Text {
        objectName: "buttonLabel"
        text: button.text
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: Font.Medium
        color: button.textColor
    }

    background: Rectangle {
        objectName: "buttonBackground"
        radius: 8
        color: button.fill
    }
}
