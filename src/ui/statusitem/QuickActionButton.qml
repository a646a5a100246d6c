import QtQuick
import Sondrel

// A symbol over a small label, as wide as its container offers; the symbol turns indigo while the
// button is hovered. Whoever places it tracks the pointer.
Item {
    id: button

    required property string icon
    required property string label
    property bool isHovered: false

    signal action

    implicitWidth: Math.max(symbol.width, caption.implicitWidth)
    implicitHeight: stack.height + 16

    Column {
        id: stack

        y: 8
        width: parent.width
        spacing: 6

        SymbolIcon {
            id: symbol

            objectName: "actionSymbol"
            anchors.horizontalCenter: parent.horizontalCenter
            name: button.icon
            size: 16
            color: button.isHovered ? Color.hex("6366f1") : DesignSystem.Colors.textSecondary
        }

        Text {
            id: caption

            objectName: "actionLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: button.label
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: DesignSystem.Colors.textSecondary
        }
    }

    TapHandler {
        onTapped: button.action()
    }
}
