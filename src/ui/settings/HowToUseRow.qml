import QtQuick
import Sondrel

// A numbered step of the Hotkey page's "How to Use": the number in a primary circle, then the text.
Row {
    id: row

    required property string number
    required property string text

    spacing: 12

    Rectangle {
        objectName: "howToUseNumberCircle"
        width: 24
        height: 24
        radius: 12
        color: DesignSystem.Colors.primary

        Text {
            objectName: "howToUseNumber"
            anchors.centerIn: parent
            text: row.number
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Bold
            color: SettingsAppearance.white
        }
    }
    Text {
        objectName: "howToUseText"
        text: row.text
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: SettingsAppearance.textSecondary
    }
}
