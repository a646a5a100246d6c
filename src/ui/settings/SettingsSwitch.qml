import QtQuick
import QtQuick.Templates as T
import Sondrel

// An on/off switch in the desktop's look, tinted with the primary colour while on.
T.Switch {
    id: control

    implicitWidth: 38
    implicitHeight: 22
    focusPolicy: Qt.NoFocus

    indicator: Rectangle {
        objectName: "switchTrack"
        width: control.width
        height: control.height
        radius: height / 2
        color: control.checked ? DesignSystem.Colors.primary : Color.opacity(SettingsAppearance.gray, 0.25)
        opacity: control.enabled ? 1 : 0.5

        Behavior on color {
            ColorAnimation {
                duration: 150
            }
        }

        Rectangle {
            objectName: "switchKnob"
            y: 1
            x: control.checked ? parent.width - width - 1 : 1
            width: parent.height - 2
            height: width
            radius: width / 2
            color: SettingsAppearance.white
            border.color: Color.opacity("black", 0.1)
            border.width: 0.5

            Behavior on x {
                NumberAnimation {
                    duration: 150
                    easing.type: Easing.InOutQuad
                }
            }
        }
    }
}
