pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// The settings window's content, 700 by 500: the sidebar of pages, a rule, and the page area, which
// scrolls and shows the selected page, built anew at every switch. The host makes it with its model
// (createWithInitialProperties {"model": SettingsViewModel}); when it is made it asks the model to
// read the stored API keys. It keeps the light appearance whatever the desktop's.
Rectangle {
    id: view

    required property SettingsViewModel model

    // The page file of each tab: the one place where a tab is mapped to its page. A page takes the
    // window's model as `shell`; a page's own model is made with the page and goes with it.
    function pageFor(rawValue: string): url {
        switch (rawValue) {
        case "General":
            return Qt.resolvedUrl("GeneralSettingsContent.qml");
        case "API":
            return Qt.resolvedUrl("APISettingsContent.qml");
        case "Vocabulary": return Qt.resolvedUrl("../vocabulary/VocabularySettingsContent.qml");
        case "Hotkey":
            return Qt.resolvedUrl("HotkeySettingsContent.qml");
        case "Snippets": return Qt.resolvedUrl("../snippets/SnippetsSettingsContent.qml");
        case "Scenes": return Qt.resolvedUrl("../scenes/ScenesSettingsContent.qml");
        default:
            return Qt.resolvedUrl("StandInSettingsContent.qml");
        }
    }

    // Builds the selected page anew; the page shown before goes. A page switched to fades in with
    // the sidebar's highlight; the first page is there at once.
    function showSelectedPage(fades: bool) {
        pageLoader.fades = fades;
        pageLoader.setSource(pageFor(model.selectedTab.rawValue), {
            "shell": model
        });
    }

    objectName: "settingsView"
    implicitWidth: 700
    implicitHeight: 500
    color: SettingsAppearance.backgroundPrimary

    palette.window: SettingsAppearance.backgroundPrimary
    palette.windowText: SettingsAppearance.textPrimary
    palette.base: SettingsAppearance.backgroundSecondary
    palette.text: SettingsAppearance.textPrimary
    palette.button: SettingsAppearance.white
    palette.buttonText: SettingsAppearance.textPrimary
    palette.placeholderText: Color.opacity(SettingsAppearance.textPrimary, 0.25)
    palette.highlight: DesignSystem.Colors.primary
    palette.highlightedText: SettingsAppearance.white

    Component.onCompleted: {
        model.loadAPIKey();
        showSelectedPage(false);
    }

    Connections {
        function onSelectedTabChanged() {
            view.showSelectedPage(true);
        }

        target: view.model
    }

    Rectangle {
        id: sidebar

        objectName: "sidebar"
        width: 200
        height: parent.height
        color: SettingsAppearance.white

        ColumnLayout {
            anchors.fill: parent
            spacing: 4

            RowLayout {
                objectName: "sidebarHeader"
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 20
                Layout.bottomMargin: 16
                spacing: 10

                SymbolIcon {
                    objectName: "sidebarHeaderIcon"
                    name: "mic.fill"
                    size: SettingsAppearance.title2Size
                    color: DesignSystem.Colors.primary
                }
                Text {
                    objectName: "sidebarHeaderTitle"
                    text: "Sondrel"
                    textFormat: Text.PlainText
                    font.pixelSize: SettingsAppearance.headlineSize
                    font.weight: Font.DemiBold
                    color: SettingsAppearance.textPrimary
                }
            }

            Repeater {
                model: view.model.tabs

                SidebarButton {
                    id: sidebarRow

                    required property string rawValue

                    objectName: "sidebarButton" + rawValue
                    Layout.fillWidth: true
                    onClicked: view.model.selectTab(sidebarRow.rawValue)
                }
            }

            Item {
                Layout.fillHeight: true
            }

            Text {
                objectName: "versionText"
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 16
                text: view.model.versionText
                textFormat: Text.PlainText
                font.pixelSize: SettingsAppearance.captionSize
                color: SettingsAppearance.textSecondary
            }
        }
    }

    Rectangle {
        objectName: "sidebarRule"
        x: sidebar.width
        width: 1
        height: parent.height
        color: Color.opacity(SettingsAppearance.gray, 0.2)
    }

    Flickable {
        id: pageArea

        objectName: "pageArea"
        x: sidebar.width + 1
        width: parent.width - x
        height: parent.height
        clip: true
        contentWidth: width
        contentHeight: pageLoader.height + 2 * DesignSystem.Dimensions.spacingXL
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick

        T.ScrollBar.vertical: SettingsScrollBar {
            objectName: "pageScrollBar"
        }

        Loader {
            id: pageLoader

            objectName: "pageLoader"
            x: DesignSystem.Dimensions.spacingXL
            y: DesignSystem.Dimensions.spacingXL
            width: pageArea.width - 2 * DesignSystem.Dimensions.spacingXL

            property bool fades: false

            // A new page starts at the top.
            onLoaded: {
                pageArea.contentY = 0;
                if (fades)
                    fadeIn.restart();
            }

            NumberAnimation {
                id: fadeIn

                target: pageLoader.item
                property: "opacity"
                from: 0
                to: 1
                duration: DesignSystem.Animations.standard.duration
                easing: DesignSystem.Animations.standard.easing
            }
        }
    }
}
