pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// The API page: whether each service is configured, the two key fields with show and Save, the
// links to the pages where keys are made, and the speech and language model pickers.
ColumnLayout {
    id: page

    required property SettingsViewModel shell
    // The page's own model, made with the page and gone with it.
    readonly property APISettingsContentModel model: APISettingsContentModel {
        shell: page.shell
    }

    // A service's status: a dot and "Connected" or "Not configured", the model's name, and a symbol.
    component StatusCard: BentoCardView {
        id: statusCard

        required property serviceStatus status
        required property string modelName

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        iconColor: status.cardIconColor

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            ColumnLayout {
                spacing: 4

                RowLayout {
                    spacing: 6

                    Rectangle {
                        objectName: "statusDot"
                        implicitWidth: 8
                        implicitHeight: 8
                        radius: 4
                        color: statusCard.status.color
                    }
                    Text {
                        objectName: "statusText"
                        text: statusCard.status.text
                        textFormat: Text.PlainText
                        font.pixelSize: SettingsAppearance.captionSize
                        color: statusCard.status.color
                    }
                }
                Text {
                    objectName: "statusModelName"
                    text: statusCard.modelName
                    textFormat: Text.PlainText
                    font.pixelSize: SettingsAppearance.headlineSize
                    font.weight: Font.DemiBold
                    color: SettingsAppearance.textPrimary
                }
            }
            Item {
                Layout.fillWidth: true
            }
            SymbolIcon {
                objectName: "statusSymbol"
                name: statusCard.status.symbol
                size: SettingsAppearance.titleSize
                color: statusCard.status.color
            }
        }
    }

    // A service's key: the field with its show and Save buttons, then the link and a note.
    component KeyCard: BentoCardView {
        id: keyCard

        required property string key
        required property bool showsKey
        required property bool canSave
        required property bool saved
        required property string saveTitle
        required property color saveColor
        required property string placeholder
        required property string linkText
        required property string note
        // Why the key store refused the last save, or nothing.
        required property string failure

        signal keyEdited(string key)
        signal showToggled
        signal saveRequested
        signal linkActivated

        Layout.fillWidth: true

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12

            RowLayout {
                objectName: "keyEntryRow"
                Layout.fillWidth: true
                spacing: 8

                KeyField {
                    objectName: "keyField"
                    Layout.fillWidth: true
                    text: keyCard.key
                    showsText: keyCard.showsKey
                    placeholderText: keyCard.placeholder
                    onTextEdited: keyCard.keyEdited(text)
                }
                T.AbstractButton {
                    objectName: "showKeyButton"
                    implicitWidth: 16
                    implicitHeight: 16
                    focusPolicy: Qt.NoFocus
                    contentItem: SymbolIcon {
                        objectName: "showKeySymbol"
                        name: keyCard.showsKey ? "eye.slash" : "eye"
                        size: 14
                        color: SettingsAppearance.textSecondary
                    }
                    onClicked: keyCard.showToggled()
                }
                T.AbstractButton {
                    id: saveButton

                    objectName: "saveButton"
                    enabled: keyCard.canSave
                    focusPolicy: Qt.NoFocus
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 8
                    bottomPadding: 8
                    implicitWidth: implicitContentWidth + leftPadding + rightPadding
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    opacity: enabled ? 1 : 0.5

                    contentItem: Row {
                        spacing: 4

                        SymbolIcon {
                            objectName: "saveCheckmark"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: keyCard.saved
                            name: "checkmark"
                            size: 13
                            color: SettingsAppearance.white
                        }
                        Text {
                            objectName: "saveTitle"
                            anchors.verticalCenter: parent.verticalCenter
                            text: keyCard.saveTitle
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            color: SettingsAppearance.white
                        }
                    }
                    background: Rectangle {
                        objectName: "saveBackground"
                        radius: 8
                        color: keyCard.saveColor

                        Behavior on color {
                            ColorAnimation {
                                duration: 200
                                easing.type: Easing.InOutQuad
                            }
                        }
                    }
                    onClicked: keyCard.saveRequested()
                }
            }

            Text {
                objectName: "keyFailure"
                Layout.fillWidth: true
                visible: keyCard.failure.length > 0
                text: keyCard.failure
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: SettingsAppearance.captionSize
                color: DesignSystem.Colors.recording
            }

            RowLayout {
                objectName: "keyLinkRow"
                Layout.fillWidth: true
                spacing: 8

                T.AbstractButton {
                    objectName: "keyPageLink"
                    focusPolicy: Qt.NoFocus
                    implicitWidth: implicitContentWidth
                    implicitHeight: implicitContentHeight
                    contentItem: SymbolLabel {
                        symbol: "arrow.up.right.square"
                        symbolSize: SettingsAppearance.captionSize + 1
                        text: keyCard.linkText
                        fontSize: SettingsAppearance.captionSize
                        color: DesignSystem.Colors.primary
                    }
                    onClicked: keyCard.linkActivated()

                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "keyNote"
                    text: keyCard.note
                    textFormat: Text.PlainText
                    font.pixelSize: SettingsAppearance.captionSize
                    color: SettingsAppearance.textSecondary
                }
            }
        }
    }

    // A model picker row: its title, then the picker at the trailing edge.
    component ModelRow: RowLayout {
        id: modelRow

        required property string title
        required property SettingsFieldPicker field

        Layout.fillWidth: true
        spacing: 8

        Text {
            objectName: "modelRowTitle"
            text: modelRow.title
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: SettingsAppearance.textPrimary
        }
        Item {
            Layout.fillWidth: true
        }
        SettingsPicker {
            objectName: "modelPicker"
            Layout.preferredWidth: 180
            field: modelRow.field
        }
    }

    objectName: "apiSettingsContent"
    spacing: DesignSystem.Dimensions.cardSpacing

    RowLayout {
        objectName: "statusRow"
        Layout.fillWidth: true
        spacing: DesignSystem.Dimensions.cardSpacing

        StatusCard {
            objectName: "deepgramStatusCard"
            title: "Deepgram STT"
            icon: "waveform"
            status: page.model.deepgramStatus
            modelName: page.model.deepgramModelName
        }
        StatusCard {
            objectName: "openRouterStatusCard"
            title: "OpenRouter LLM"
            icon: "brain"
            status: page.model.openRouterStatus
            modelName: page.model.openRouterModelName
        }
    }

    KeyCard {
        objectName: "deepgramKeyCard"
        title: "Deepgram API Key (Speech Recognition)"
        icon: "waveform"
        iconColor: DesignSystem.Colors.success
        key: page.model.deepgramAPIKey
        showsKey: page.model.showingDeepgramKey
        canSave: page.model.canSaveDeepgramKey
        saved: page.model.deepgramSaved
        saveTitle: page.model.deepgramSaveTitle
        saveColor: page.model.deepgramSaveColor
        placeholder: "Enter your Deepgram API key"
        linkText: "Get Deepgram API Key"
        note: "For speech-to-text"
        failure: page.model.deepgramSaveFailure
        onKeyEdited: key => page.model.deepgramAPIKey = key
        onShowToggled: page.model.toggleShowingDeepgramKey()
        onSaveRequested: page.model.saveDeepgramAPIKey()
        onLinkActivated: page.model.openDeepgramKeyPage()
    }

    KeyCard {
        objectName: "openRouterKeyCard"
        title: "OpenRouter API Key (LLM)"
        icon: "key.fill"
        iconColor: DesignSystem.Colors.warning
        key: page.model.openRouterAPIKey
        showsKey: page.model.showingOpenRouterKey
        canSave: page.model.canSaveOpenRouterKey
        saved: page.model.openRouterSaved
        saveTitle: page.model.openRouterSaveTitle
        saveColor: page.model.openRouterSaveColor
        placeholder: "Enter your OpenRouter API key"
        linkText: "Get OpenRouter API Key"
        note: "For AI text processing"
        failure: page.model.openRouterSaveFailure
        onKeyEdited: key => page.model.openRouterAPIKey = key
        onShowToggled: page.model.toggleShowingOpenRouterKey()
        onSaveRequested: page.model.saveOpenRouterAPIKey()
        onLinkActivated: page.model.openOpenRouterKeyPage()
    }

    BentoCardView {
        objectName: "modelsCard"
        Layout.fillWidth: true
        title: "Models"
        icon: "cpu.fill"
        iconColor: DesignSystem.Colors.primary

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12

            ModelRow {
                objectName: "sttModelRow"
                title: "STT Model"
                field: page.model.sttModelPicker
            }
            SettingsDivider {}
            ModelRow {
                objectName: "llmModelRow"
                title: "LLM Model"
                field: page.model.llmModelPicker
            }
        }
    }
}
