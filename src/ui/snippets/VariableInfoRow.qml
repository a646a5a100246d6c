import QtQuick
import QtQuick.Layouts
import Sondrel

// One variable an expansion may hold: the variable as written, in a tinted monospaced chip, and what
// it stands for.
RowLayout {
    id: row

    required property string variable
    required property string description

    spacing: 8

    Rectangle {
        objectName: "variableChip"
        implicitWidth: variableText.implicitWidth + 16
        implicitHeight: variableText.implicitHeight + 8
        radius: 4
        color: Color.opacity(DesignSystem.Colors.primary, 0.1)

        Text {
            id: variableText

            objectName: "variableText"
            anchors.centerIn: parent
            text: row.variable
            textFormat: Text.PlainText
            font.family: "monospace"
            font.pixelSize: 12
            color: DesignSystem.Colors.primary
        }
    }
    Text {
        objectName: "variableDescription"
        text: row.description
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: SettingsAppearance.textSecondary
    }
}
