import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// A chip of the category filter: its label and, above zero, its count on a small badge. Filled with
// the primary colour while selected; otherwise gray, a little darker under the pointer.
T.AbstractButton {
    id: chip

    required property string label
    required property bool isSelected
    required property int count
    readonly property bool isHovering: hovered
    readonly property color foreground: isSelected ? SettingsAppearance.white : SettingsAppearance.textSecondary

    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    leftPadding: 10
    rightPadding: 10
    topPadding: 6
    bottomPadding: 6
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: RowLayout {
        spacing: 4

        Text {
            objectName: "chipLabel"
            text: chip.label
            textFormat: Text.PlainText
            maximumLineCount: 1
            font.pixelSize: 12
            font.weight: chip.isSelected ? Font.Medium : Font.Normal
            color: chip.foreground
        }
        Text {
            objectName: "chipBadge"
            visible: chip.count > 0
            leftPadding: 4
            rightPadding: 4
            topPadding: 2
            bottomPadding: 2
            text: chip.count
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: chip.foreground

            Rectangle {
                objectName: "chipBadgeBackground"
                anchors.fill: parent
                z: -1
                radius: 4
                color: chip.isSelected ? Color.opacity(SettingsAppearance.white, 0.3) : Color.opacity(SettingsAppearance.gray, 0.2)
            }
        }
    }

    background: Rectangle {
        objectName: "chipBackground"
        radius: 8
        color: chip.isSelected ? DesignSystem.Colors.primary
                               : Color.opacity(SettingsAppearance.gray, chip.isHovering ? 0.15 : 0.1)
        // The keyboard's place, once a chip is reached with Tab.
        border.width: chip.visualFocus ? 2 : 0
        border.color: Color.opacity(DesignSystem.Colors.primary, 0.6)
    }
}
