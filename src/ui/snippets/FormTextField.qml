import QtQuick
import Sondrel

// A form sheet's one-line field: plain, padded 10 on a light gray with corners of 8.
PlainTextField {
    padding: 10

    background: Rectangle {
        objectName: "formFieldBackground"
        radius: 8
        color: Color.opacity(SettingsAppearance.gray, 0.1)
    }
}
