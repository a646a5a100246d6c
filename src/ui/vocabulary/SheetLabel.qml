import QtQuick
import Sondrel

// The label over a field of a vocabulary sheet.
Text {
    textFormat: Text.PlainText
    font.pixelSize: 13
    font.weight: Font.Medium
    color: SettingsAppearance.textSecondary
}
