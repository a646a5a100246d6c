import QtQuick
import Sondrel

// A symbol and a text side by side, centred on each other, in one colour.
Row {
    id: symbolLabel

    property string symbol
    property real symbolSize: 13
    property string text
    property real fontSize: 13
    property int fontWeight: Font.Normal
    property color color: DesignSystem.Colors.textPrimary

    spacing: 4

    SymbolIcon {
        objectName: "symbolLabelIcon"
        anchors.verticalCenter: parent.verticalCenter
        name: symbolLabel.symbol
        size: symbolLabel.symbolSize
        color: symbolLabel.color
    }
    Text {
        objectName: "symbolLabelText"
        anchors.verticalCenter: parent.verticalCenter
        text: symbolLabel.text
        textFormat: Text.PlainText
        font.pixelSize: symbolLabel.fontSize
        font.weight: symbolLabel.fontWeight
        color: symbolLabel.color
    }
}
