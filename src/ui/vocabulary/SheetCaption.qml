import QtQuick
import QtQuick.Layouts
import Sondrel

// A line of help under a field of a vocabulary sheet, in the caption style.
Text {
    Layout.fillWidth: true
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    font.pixelSize: SettingsAppearance.captionSize
    color: SettingsAppearance.textSecondary
}
