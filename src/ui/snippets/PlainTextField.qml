import QtQuick
import QtQuick.Templates as T
import Sondrel

// A one-line text field with no border or background of its own, showing its placeholder while
// empty. The owner gives it padding and a background where it needs them.
T.TextField {
    id: field

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    padding: 0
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
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        verticalAlignment: Text.AlignVCenter
        visible: field.length === 0 && field.preeditText.length === 0
        text: field.placeholderText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: field.font
        color: field.placeholderTextColor
    }
}
