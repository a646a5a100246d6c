import QtQuick
import QtQuick.Layouts
import Sondrel

// The General page: today's count and bar beside the current scene, the behaviour switches and the
// speech language.
ColumnLayout {
    id: page

    required property SettingsViewModel shell
    // The page's own model, made with the page and gone with it.
    readonly property GeneralSettingsContentModel model: GeneralSettingsContentModel {
        shell: page.shell
    }

    objectName: "generalSettingsContent"
    spacing: DesignSystem.Dimensions.cardSpacing

    RowLayout {
        objectName: "topRow"
        Layout.fillWidth: true
        spacing: DesignSystem.Dimensions.cardSpacing

        BentoCardView {
            objectName: "todayStatsCard"
            // Equal preferred widths: the two cards share the row equally.
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            title: "Today's Stats"
            icon: "chart.bar.fill"
            iconColor: DesignSystem.Colors.primary

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8

                RowLayout {
                    spacing: 8

                    Text {
                        objectName: "countText"
                        text: page.model.countText
                        textFormat: Text.PlainText
                        font.pixelSize: 36
                        font.weight: Font.Bold
                        color: DesignSystem.Colors.primary
                    }
                    Text {
                        objectName: "countUnit"
                        text: "inputs"
                        textFormat: Text.PlainText
                        font.pixelSize: SettingsAppearance.subheadlineSize
                        color: SettingsAppearance.textSecondary
                    }
                }

                Item {
                    id: bar

                    objectName: "progressBar"
                    Layout.fillWidth: true
                    implicitHeight: 8

                    Rectangle {
                        objectName: "progressTrack"
                        anchors.fill: parent
                        radius: 4
                        color: Color.opacity(SettingsAppearance.gray, 0.2)
                    }
                    Rectangle {
                        objectName: "progressFill"
                        width: bar.width * page.model.progress
                        height: bar.height
                        radius: 4
                        visible: width > 0
                        gradient: Gradient {
                            orientation: Gradient.Horizontal

                            GradientStop {
                                position: 0
                                color: DesignSystem.Colors.primary
                            }
                            GradientStop {
                                position: 1
                                color: DesignSystem.Colors.primaryLight
                            }
                        }
                    }
                }
            }
        }

        BentoCardView {
            objectName: "currentSceneCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            title: "Current Scene"
            icon: "sparkles"
            iconColor: DesignSystem.Colors.warning

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                SymbolIcon {
                    objectName: "currentSceneIcon"
                    name: page.model.currentSceneIcon
                    size: SettingsAppearance.titleSize
                    color: DesignSystem.Colors.primary
                }
                ColumnLayout {
                    spacing: 2

                    Text {
                        objectName: "currentSceneName"
                        text: page.model.currentSceneName
                        textFormat: Text.PlainText
                        font.pixelSize: SettingsAppearance.headlineSize
                        font.weight: Font.DemiBold
                        color: SettingsAppearance.textPrimary
                    }
                    Text {
                        objectName: "currentSceneActive"
                        text: "Active"
                        textFormat: Text.PlainText
                        font.pixelSize: SettingsAppearance.captionSize
                        color: DesignSystem.Colors.success
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
            }
        }
    }

    BentoCardView {
        objectName: "behaviorCard"
        Layout.fillWidth: true
        title: "Behavior"
        icon: "gearshape.fill"
        iconColor: SettingsAppearance.textSecondary

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12

            SettingsToggleRow {
                objectName: "playSoundsRow"
                icon: "speaker.wave.2.fill"
                title: "Play sounds"
                isOn: page.model.playSounds
                onToggled: on => page.model.playSounds = on
            }
            SettingsDivider {}
            SettingsToggleRow {
                objectName: "showPreviewRow"
                icon: "eye.fill"
                title: "Show preview before insert"
                isOn: page.model.showPreviewBeforeInsert
                onToggled: on => page.model.showPreviewBeforeInsert = on
            }
            SettingsDivider {}
            SettingsToggleRow {
                objectName: "autoDetectSceneRow"
                icon: "wand.and.stars"
                title: "Auto-detect scene by app"
                isOn: page.model.autoDetectScene
                onToggled: on => page.model.autoDetectScene = on
            }
        }
    }

    BentoCardView {
        objectName: "speechRecognitionCard"
        Layout.fillWidth: true
        title: "Speech Recognition"
        icon: "waveform"
        iconColor: DesignSystem.Colors.success

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12

            RowLayout {
                objectName: "languageRow"
                Layout.fillWidth: true
                spacing: 8

                Item {
                    implicitWidth: 24
                    implicitHeight: 13

                    SymbolIcon {
                        objectName: "languageIcon"
                        anchors.centerIn: parent
                        name: "globe"
                        size: 13
                        color: SettingsAppearance.textSecondary
                    }
                }
                Text {
                    objectName: "languageTitle"
                    text: "Language"
                    textFormat: Text.PlainText
                    font.pixelSize: SettingsAppearance.bodySize
                    color: SettingsAppearance.textPrimary
                }
                Item {
                    Layout.fillWidth: true
                }
                SettingsPicker {
                    objectName: "languagePicker"
                    Layout.preferredWidth: 140
                    field: page.model.languagePicker
                }
            }
            Text {
                objectName: "languageCaption"
                Layout.fillWidth: true
                text: "Select the primary language for speech recognition. Use 'Multi' for mixed Chinese/English speech."
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: SettingsAppearance.captionSize
                color: SettingsAppearance.textSecondary
            }
        }
    }
}
