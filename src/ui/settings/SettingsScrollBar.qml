import QtQuick
import QtQuick.Templates as T
import Sondrel

// The settings window's overlay scroll bar: a thin rounded thumb that shows while the view scrolls or
// the pointer is over it.
T.ScrollBar {
    id: scrollBar

    width: 10
    padding: 2
    policy: T.ScrollBar.AsNeeded
    minimumSize: 0.1

    contentItem: Rectangle {
        implicitWidth: 6
        radius: 3
        color: Color.opacity(SettingsAppearance.textPrimary, scrollBar.pressed ? 0.5 : 0.3)
        opacity: scrollBar.active || scrollBar.hovered ? 1 : 0

        Behavior on opacity {
            NumberAnimation {
                duration: 200
            }
        }
    }
}
