import QtQuick
import QtQuick.Templates as T
import Sondrel

// A single-line text field without border or background of its own, with a placeholder while empty.
T.TextField {
    id: field

    implicitWidth: Math.max(contentWidth + leftPadding + rightPadding, implicitBackgroundWidth)
    implicitHeight: Math.max(contentHeight + topPadding + bottomPadding, implicitBackgroundHeight)
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true
    font.pixelSize: SettingsAppearance.bodySize
    color: SettingsAppearance.textPrimary
    selectionColor: Color.opacity(DesignSystem.Colors.primary, 0.3)
    selectedTextColor: SettingsAppearance.textPrimary
    placeholderTextColor: Color.opacity(SettingsAppearance.textPrimary, 0.25)

    Text {
        objectName: "placeholder"
        x: field.leftPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height
        verticalAlignment: Text.AlignVCenter
        visible: field.length === 0 && field.preeditText.length === 0
        text: field.placeholderText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: field.font
        color: field.placeholderTextColor
    }
}
