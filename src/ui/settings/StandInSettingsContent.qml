import QtQuick
import QtQuick.Layouts
import Sondrel

// The page of a tab whose own page is not built yet: a card with the tab's title and symbol.
ColumnLayout {
    id: page

    required property SettingsViewModel shell
    readonly property settingsTab tab: shell.selectedTab

    objectName: "standInSettingsContent"
    spacing: DesignSystem.Dimensions.cardSpacing

    BentoCardView {
        objectName: "standInCard"
        Layout.fillWidth: true
        title: page.tab.title
        icon: page.tab.icon
        iconColor: DesignSystem.Colors.primary

        Text {
            objectName: "standInText"
            Layout.fillWidth: true
            text: "This page is not available yet."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: 13
            color: SettingsAppearance.textSecondary
        }
    }
}
