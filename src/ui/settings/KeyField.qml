import QtQuick
import QtQuick.Templates as T
import Sondrel

// A text field with a rounded border for an API key, masked unless `showsText`. Switching between
// plain and masked keeps the text.
T.TextField {
    id: field

    property bool showsText: false

    implicitWidth: 200
    implicitHeight: 22
    leftPadding: 6
    rightPadding: 6
    verticalAlignment: TextInput.AlignVCenter
    echoMode: showsText ? TextInput.Normal : TextInput.Password
    passwordCharacter: "•"
    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
    selectByMouse: true
    font.pixelSize: SettingsAppearance.bodySize
    color: SettingsAppearance.textPrimary
    selectionColor: Color.opacity(DesignSystem.Colors.primary, 0.3)
    selectedTextColor: SettingsAppearance.textPrimary
    placeholderTextColor: Color.opacity(SettingsAppearance.textPrimary, 0.25)

    Text {
        objectName: "keyFieldPlaceholder"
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

    background: Rectangle {
        objectName: "keyFieldBackground"
        radius: 5
        color: SettingsAppearance.white
        border.color: field.activeFocus ? Color.opacity(DesignSystem.Colors.primary, 0.6) : SettingsAppearance.fieldBorder
        border.width: field.activeFocus ? 2 : 1
    }
}
