import QtQuick
import QtQuick.Templates as T
import Sondrel

// A page's "Add" button: the plus symbol and "Add" in white on the brand colour, corners of 8.
T.AbstractButton {
    id: button

    focusPolicy: Qt.NoFocus
    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: SymbolLabel {
        symbol: "plus.circle.fill"
        text: "Add"
        fontWeight: Font.Medium
        color: SettingsAppearance.white
    }
    background: Rectangle {
        objectName: "addButtonBackground"
        radius: 8
        color: DesignSystem.Colors.primary
    }
}
