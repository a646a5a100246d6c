import QtQuick
import Sondrel

// The label above each section of a sheet.
Text {
    textFormat: Text.PlainText
    font.pixelSize: 13
    font.weight: Font.Medium
    color: SettingsAppearance.textSecondary
}
