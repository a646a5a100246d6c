pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Sondrel

// The Hotkey page: the current record hotkey with the four presets, how a dictation is made, and
// the first five scenes with their Command-number labels.
ColumnLayout {
    id: page

    required property SettingsViewModel shell
    // The page's own model, made with the page and gone with it.
    readonly property HotkeySettingsContentModel model: HotkeySettingsContentModel {
        shell: page.shell
    }

    objectName: "hotkeySettingsContent"
    spacing: DesignSystem.Dimensions.cardSpacing

    BentoCardView {
        objectName: "recordingHotkeyCard"
        Layout.fillWidth: true
        title: "Recording Hotkey"
        icon: "keyboard.fill"
        iconColor: DesignSystem.Colors.primary

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 16

            RowLayout {
                objectName: "currentHotkeyRow"
                Layout.fillWidth: true
                spacing: 8

                Text {
                    objectName: "currentLabel"
                    text: "Current:"
                    textFormat: Text.PlainText
                    font.pixelSize: SettingsAppearance.bodySize
                    color: SettingsAppearance.textSecondary
                }
                Item {
                    Layout.fillWidth: true
                }
                Rectangle {
                    objectName: "hotkeyBadge"
                    implicitWidth: hotkeyText.implicitWidth + 40
                    implicitHeight: hotkeyText.implicitHeight + 20
                    radius: 10
                    color: Color.opacity(DesignSystem.Colors.primary, 0.1)
                    border.color: Color.opacity(DesignSystem.Colors.primary, 0.3)
                    border.width: 1

                    Text {
                        id: hotkeyText

                        objectName: "hotkeyDisplay"
                        anchors.centerIn: parent
                        text: page.model.hotkeyDisplay
                        textFormat: Text.PlainText
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        color: SettingsAppearance.textPrimary
                    }
                }
            }

            SettingsDivider {}

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8

                Text {
                    objectName: "quickPresetsLabel"
                    text: "Quick Presets"
                    textFormat: Text.PlainText
                    font.pixelSize: SettingsAppearance.captionSize
                    color: SettingsAppearance.textSecondary
                }
                // Wraps rather than leave the card where a wide font makes the names longer.
                Flow {
                    objectName: "presetRow"
                    Layout.fillWidth: true
                    spacing: 8

                    Repeater {
                        model: page.model.presets

                        HotkeyPresetButton {
                            required property int index

                            objectName: "presetButton"
                            onClicked: page.model.choosePreset(index)
                        }
                    }
                }
            }
        }
    }

    BentoCardView {
        objectName: "howToUseCard"
        Layout.fillWidth: true
        title: "How to Use"
        icon: "questionmark.circle.fill"
        iconColor: SettingsAppearance.textSecondary

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12

            HowToUseRow {
                number: "1"
                text: "Press and hold the hotkey to start recording"
            }
            HowToUseRow {
                number: "2"
                text: "Speak naturally - your voice will be transcribed"
            }
            HowToUseRow {
                number: "3"
                text: "Release to process and insert text at cursor"
            }
        }
    }

    BentoCardView {
        objectName: "sceneShortcutsCard"
        Layout.fillWidth: true
        title: "Scene Shortcuts"
        // A keyboard rather than the Command key's sign, which no key here carries.
        icon: "keyboard"
        iconColor: DesignSystem.Colors.primary

        ColumnLayout {
            objectName: "sceneShortcutList"
            Layout.fillWidth: true
            spacing: 8

            Repeater {
                model: page.model.sceneShortcuts

                ColumnLayout {
                    id: shortcut

                    required property string icon
                    required property string name
                    required property string shortcut
                    required property bool showsDivider

                    objectName: "sceneShortcutRow"
                    Layout.fillWidth: true
                    spacing: 8

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8

                        Item {
                            implicitWidth: 24
                            implicitHeight: 13

                            SymbolIcon {
                                objectName: "sceneShortcutIcon"
                                anchors.centerIn: parent
                                name: shortcut.icon
                                size: 13
                                color: DesignSystem.Colors.primary
                            }
                        }
                        Text {
                            objectName: "sceneShortcutName"
                            text: shortcut.name
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: SettingsAppearance.textPrimary
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                        Rectangle {
                            implicitWidth: shortcutLabel.implicitWidth + 16
                            implicitHeight: shortcutLabel.implicitHeight + 8
                            radius: 4
                            color: Color.opacity(SettingsAppearance.gray, 0.1)

                            Text {
                                id: shortcutLabel

                                objectName: "sceneShortcutLabel"
                                anchors.centerIn: parent
                                text: shortcut.shortcut
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                font.family: "monospace"
                                color: SettingsAppearance.textSecondary
                            }
                        }
                    }
                    SettingsDivider {
                        objectName: "sceneShortcutDivider"
                        visible: shortcut.showsDivider
                    }
                }
            }
        }
    }
}
