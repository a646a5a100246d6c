import QtQuick
import QtQuick.Templates as T
import Sondrel

// A form sheet's text editor: at least 100 high and growing with its text, which wraps; padded 8 on a
// light gray with corners of 8; no placeholder.
T.TextArea {
    id: editor

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(100, contentHeight) + topPadding + bottomPadding
    padding: 8
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    selectByMouse: true
    font.pixelSize: 12
    color: SettingsAppearance.textPrimary
    selectionColor: Color.opacity(DesignSystem.Colors.primary, 0.3)
    selectedTextColor: SettingsAppearance.textPrimary

    background: Rectangle {
        objectName: "formEditorBackground"
        radius: 8
        color: Color.opacity(SettingsAppearance.gray, 0.1)
    }
}
