import QtQuick
import QtQuick.Templates as T
import Sondrel

// The boost slider of a vocabulary sheet: 1 to 5 in whole steps, tinted with the primary colour. A
// value outside the range is drawn at its nearer end and kept until the user moves the slider.
T.Slider {
    id: slider

    from: 1
    to: 5
    stepSize: 1
    snapMode: T.Slider.SnapAlways
    focusPolicy: Qt.NoFocus
    implicitWidth: 200
    implicitHeight: 20

    background: Item {
        x: slider.leftPadding
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: slider.availableWidth
        height: 4

        Rectangle {
            objectName: "sliderTrack"
            anchors.fill: parent
            radius: 2
            color: Color.opacity(SettingsAppearance.gray, 0.25)
        }
        Rectangle {
            objectName: "sliderFill"
            width: slider.handle.x - slider.leftPadding + slider.handle.width / 2
            height: parent.height
            radius: 2
            color: DesignSystem.Colors.primary
        }
    }

    handle: Rectangle {
        objectName: "sliderHandle"
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: 18
        height: 18
        radius: 9
        color: SettingsAppearance.white
        border.color: SettingsAppearance.fieldBorder
        border.width: 1
    }
}
