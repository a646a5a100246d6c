import QtQuick
import QtQuick.Templates as T
import Sondrel

// A multi-line text editor of the settings window: wrapping plain text, with a placeholder while
// empty. Its owner draws the background.
T.TextArea {
    id: area

    implicitWidth: Math.max(contentWidth + leftPadding + rightPadding, implicitBackgroundWidth)
    implicitHeight: Math.max(contentHeight + topPadding + bottomPadding, implicitBackgroundHeight)
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    selectByMouse: true
    font.pixelSize: 12
    color: SettingsAppearance.textPrimary
    selectionColor: Color.opacity(DesignSystem.Colors.primary, 0.3)
    selectedTextColor: SettingsAppearance.textPrimary
    placeholderTextColor: Color.opacity(SettingsAppearance.textPrimary, 0.25)

    Text {
        x: area.leftPadding
        y: area.topPadding
        width: area.width - area.leftPadding - area.rightPadding
        visible: area.length === 0 && area.preeditText.length === 0 && area.placeholderText.length > 0
        text: area.placeholderText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: area.font
        color: area.placeholderTextColor
    }
}
