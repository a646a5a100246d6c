import QtQuick
import QtQuick.Layouts
import Sondrel

// One field of a form sheet: its label at 13 medium in the secondary colour, then the controls, 8
// apart and aligned to the leading edge.
ColumnLayout {
    id: group

    property string label

    Layout.fillWidth: true
    spacing: 8

    Text {
        objectName: "fieldLabel"
        text: group.label
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: Font.Medium
        color: SettingsAppearance.textSecondary
    }
}
