import QtQuick
import QtQuick.Templates as T
import Sondrel

// A text field of a vocabulary sheet: no border, 10 of padding on a light gray with rounded corners.
// Return does nothing.
T.TextField {
    id: field

    padding: 10
    implicitWidth: 200
    implicitHeight: contentHeight + topPadding + bottomPadding
    selectByMouse: true
    font.pixelSize: SettingsAppearance.bodySize
    color: SettingsAppearance.textPrimary
    selectionColor: Color.opacity(DesignSystem.Colors.primary, 0.3)
    selectedTextColor: SettingsAppearance.textPrimary
    placeholderTextColor: Color.opacity(SettingsAppearance.textPrimary, 0.25)

    Text {
        objectName: "fieldPlaceholder"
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

    background: Rectangle {
        objectName: "fieldBackground"
        radius: 8
        color: Color.opacity(SettingsAppearance.gray, 0.1)
    }
}
