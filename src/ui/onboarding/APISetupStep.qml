import QtQuick
import Sondrel

// The two API keys with links to the services' key pages, and the note on where the keys are kept.
// Typing changes the wizard's entries at once; the wizard stores them when it moves on, and a key
// the store refused shows the store's reason under its field.
OnboardingScrollPage {
    id: page

    required property OnboardingViewModel model

    objectName: "apiSetupStep"

    spacing: 20
    topPadding: 24

    StepTitle {
        width: page.width
        text: page.model.title
    }

    Text {
        objectName: "apiIntro"
        x: 24
        width: page.width - 48
        horizontalAlignment: Text.AlignHCenter
        text: "Sondrel requires API keys to function. Your keys are stored securely in the system keyring."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: DesignSystem.Colors.textSecondary
    }

    Column {
        x: 24
        width: page.width - 48
        spacing: 16

        APIKeyField {
            objectName: "deepgramKeyField"
            width: parent.width
            title: "Deepgram API Key"
            subtitle: "For speech-to-text"
            placeholder: "Enter your Deepgram API key"
            apiKey: page.model.deepgramAPIKey
            failure: page.model.deepgramKeyFailure
            linkURL: page.model.deepgramKeyPage
            linkText: "Get free API key"
            onEdited: key => page.model.deepgramAPIKey = key
            onOpenLink: url => page.model.openLink(url)
        }

        APIKeyField {
            objectName: "openRouterKeyField"
            width: parent.width
            title: "OpenRouter API Key"
            subtitle: "For AI text processing"
            placeholder: "Enter your OpenRouter API key"
            apiKey: page.model.openRouterAPIKey
            failure: page.model.openRouterKeyFailure
            linkURL: page.model.openRouterKeyPage
            linkText: "Get free API key"
            onEdited: key => page.model.openRouterAPIKey = key
            onOpenLink: url => page.model.openLink(url)
        }
    }

    // As wide as its text needs, at most the page less 24 on each side, centred.
    Item {
        width: page.width
        height: securityNote.height

        Rectangle {
            id: securityNote

            objectName: "securityNote"
            anchors.horizontalCenter: parent.horizontalCenter
            width: noteRow.width + 24
            height: noteRow.height + 24
            radius: 8
            color: Color.opacity(DesignSystem.Colors.success, 0.1)

            Row {
                id: noteRow

                x: 12
                y: 12
                spacing: 12

                SymbolIcon {
                    id: noteSymbol

                    objectName: "securitySymbol"
                    anchors.verticalCenter: parent.verticalCenter
                    name: "lock.shield.fill"
                    color: DesignSystem.Colors.success
                }
                Text {
                    objectName: "securityText"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(Math.ceil(noteMetrics.advanceWidth),
                                    page.width - 48 - 24 - noteSymbol.width - noteRow.spacing)
                    text: noteMetrics.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: noteMetrics.font
                    color: DesignSystem.Colors.textSecondary
                }
            }

            TextMetrics {
                id: noteMetrics

                font.pixelSize: 12
                text: "Your API keys are encrypted and stored locally. They never leave your device."
            }
        }
    }
}
