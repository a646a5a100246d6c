import QtQuick
import Sondrel

// How dictation works, in four feature cards.
OnboardingScrollPage {
    id: page

    required property OnboardingViewModel model

    objectName: "featuresStep"

    spacing: 20
    topPadding: 24
    bottomPadding: 16

    StepTitle {
        width: page.width
        text: page.model.title
    }

    Column {
        x: 32
        width: page.width - 64
        spacing: 12

        Repeater {
            model: [
                {
                    icon: "mic.fill",
                    title: "Voice Recording",
                    description: "Hold " + page.model.hotkeyText + " key to record, release to process"
                },
                {
                    icon: "brain.head.profile",
                    title: "AI Processing",
                    description: "Intelligent text formatting with LLM"
                },
                {
                    icon: "doc.on.clipboard",
                    title: "Auto Insert",
                    description: "Text is automatically pasted at cursor"
                },
                {
                    icon: "sparkles",
                    title: "Smart Scenes",
                    description: "Different prompts for different apps"
                }
            ]

            FeatureRow {
                required property var modelData

                objectName: "featureRow"
                width: parent.width
                icon: modelData.icon
                title: modelData.title
                description: modelData.description
            }
        }
    }
}
