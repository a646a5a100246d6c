pragma ComponentBehavior: Bound

import QtQuick
import Sondrel

// The popover under the tray icon, 260 wide and as tall as its content: the recording status with
// the hotkey, today's count, the scenes with the current one checked, then Settings, History and
// Quit. The host builds it anew at every opening over a new MenuBarPopoverModel.
Rectangle {
    id: popover

    required property MenuBarPopoverModel model

    // A full-width hairline with 6 of space above and below.
    component Divider: Item {
        width: parent.width
        height: 13

        Rectangle {
            y: 6
            width: parent.width
            height: 1
            color: DesignSystem.Colors.textPrimary
            opacity: 0.1
        }
    }

    objectName: "menuBarPopover"
    implicitWidth: 260
    implicitHeight: sections.height + 16
    color: DesignSystem.Colors.backgroundPrimary

    Column {
        id: sections

        y: 8
        width: parent.width

        Column {
            objectName: "statusSection"
            width: parent.width

            Item {
                objectName: "statusRow"
                width: parent.width
                height: Math.max(statusDot.height, statusText.implicitHeight, badge.height) + 16

                Rectangle {
                    id: statusDot

                    objectName: "statusDot"
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: popover.model.statusColor
                }

                Text {
                    id: statusText

                    objectName: "statusText"
                    anchors.left: statusDot.right
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: popover.model.statusText
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: DesignSystem.Colors.textPrimary
                }

                Rectangle {
                    id: badge

                    objectName: "hotkeyBadge"
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: badgeText.implicitWidth + 12
                    height: badgeText.implicitHeight + 4
                    radius: 4
                    color: Qt.rgba(DesignSystem.Colors.textPrimary.r, DesignSystem.Colors.textPrimary.g,
                                   DesignSystem.Colors.textPrimary.b, DesignSystem.Colors.textPrimary.a * 0.08)

                    Text {
                        id: badgeText

                        objectName: "hotkeyText"
                        anchors.centerIn: parent
                        text: popover.model.hotkeyText
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        color: DesignSystem.Colors.textSecondary
                    }
                }
            }

            Item {
                objectName: "countRow"
                width: parent.width
                height: countLine.height + 4

                Row {
                    id: countLine

                    x: 14
                    spacing: 4

                    SymbolIcon {
                        objectName: "countSymbol"
                        anchors.verticalCenter: parent.verticalCenter
                        name: "waveform"
                        size: 11
                        color: DesignSystem.Colors.textSecondary
                    }

                    Text {
                        objectName: "countText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: popover.model.countText
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: DesignSystem.Colors.textSecondary
                    }
                }
            }
        }

        Divider {}

        Column {
            objectName: "scenesSection"
            width: parent.width
            spacing: 2

            Text {
                objectName: "scenesHeader"
                x: 14
                bottomPadding: 4
                text: "Scene"
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.Medium
                color: DesignSystem.Colors.textSecondary
            }

            Repeater {
                model: popover.model.scenes

                SceneRow {
                    required property int index
                    required property string hoverKey
                    required isSelected
                    required isHovered

                    objectName: "sceneRow"
                    width: parent.width
                    onAction: popover.model.chooseScene(index)
                    onPointerEntered: popover.model.enterRow(hoverKey)
                    onPointerExited: popover.model.leaveRow(hoverKey)
                }
            }
        }

        Divider {}

        // The rows carry no key hints: the popover never takes the keyboard focus, so no key reaches it.
        Column {
            objectName: "actionsSection"
            width: parent.width
            spacing: 2

            MenuRow {
                objectName: "settingsRow"
                width: parent.width
                icon: "gearshape"
                title: "Settings..."
                isHovered: popover.model.hoveredItem === popover.model.settingsKey
                onAction: popover.model.openSettings()
                onPointerEntered: popover.model.enterRow(popover.model.settingsKey)
                onPointerExited: popover.model.leaveRow(popover.model.settingsKey)
            }

            MenuRow {
                objectName: "historyRow"
                width: parent.width
                icon: "clock.arrow.circlepath"
                title: "History"
                isHovered: popover.model.hoveredItem === popover.model.historyKey
                onAction: popover.model.openHistory()
                onPointerEntered: popover.model.enterRow(popover.model.historyKey)
                onPointerExited: popover.model.leaveRow(popover.model.historyKey)
            }
        }

        Divider {}

        Column {
            objectName: "footerSection"
            width: parent.width
            spacing: 2

            MenuRow {
                objectName: "quitRow"
                width: parent.width
                icon: "xmark.circle"
                title: "Quit"
                isHovered: popover.model.hoveredItem === popover.model.quitKey
                onAction: popover.model.quit()
                onPointerEntered: popover.model.enterRow(popover.model.quitKey)
                onPointerExited: popover.model.leaveRow(popover.model.quitKey)
            }
        }
    }
}
