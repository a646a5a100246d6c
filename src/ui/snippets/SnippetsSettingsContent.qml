pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Sondrel

// The Snippets page: what snippets are, the search and "Add"; the list of snippets (or its loading
// and empty states); the date variables an expansion may hold. The add and edit sheets show over the
// window while the page's model holds them; the window going away cancels an open sheet.
ColumnLayout {
    id: page

    required property SettingsViewModel shell
    // The page's own model, made with the page and gone with it.
    readonly property SnippetsSettingsContentModel model: SnippetsSettingsContentModel {
        shell: page.shell
    }
    readonly property bool windowShown: Window.window !== null && Window.window.visible

    objectName: "snippetsSettingsContent"
    spacing: DesignSystem.Dimensions.cardSpacing

    onWindowShownChanged: {
        if (!windowShown)
            model.cancelSheets();
    }

    BentoCardView {
        objectName: "quickPhrasesCard"
        Layout.fillWidth: true
        title: "Quick Phrases"
        icon: "text.insert"
        iconColor: DesignSystem.Colors.primary

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12

            Text {
                objectName: "snippetsDescription"
                Layout.fillWidth: true
                text: "Create trigger phrases that automatically expand into longer text. Say the trigger phrase and it will be replaced with the expansion."
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: 13
                color: SettingsAppearance.textSecondary
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                SearchField {
                    objectName: "snippetSearch"
                    Layout.fillWidth: true
                    text: page.model.searchText
                    placeholderText: "Search snippets..."
                    onSearchEdited: text => page.model.searchText = text
                }
                AddButton {
                    objectName: "addSnippetButton"
                    onClicked: page.model.showAddSnippet()
                }
            }
        }
    }

    BentoCardView {
        objectName: "snippetListCard"
        Layout.fillWidth: true
        title: page.model.listTitle
        icon: "list.bullet"
        iconColor: SettingsAppearance.textSecondary

        RowLayout {
            objectName: "snippetsLoading"
            Layout.fillWidth: true
            Layout.topMargin: 20
            Layout.bottomMargin: 20
            visible: page.model.isLoading

            Item {
                Layout.fillWidth: true
            }
            LoadingSpinner {
                color: SettingsAppearance.textSecondary
            }
            Item {
                Layout.fillWidth: true
            }
        }

        ColumnLayout {
            objectName: "snippetsEmpty"
            Layout.fillWidth: true
            Layout.topMargin: 20
            Layout.bottomMargin: 20
            visible: !page.model.isLoading && page.model.isEmpty
            spacing: 12

            SymbolIcon {
                objectName: "emptySymbol"
                Layout.alignment: Qt.AlignHCenter
                name: "text.quote"
                size: 32
                color: SettingsAppearance.textSecondary
            }
            Text {
                objectName: "emptyTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.model.emptyTitle
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: SettingsAppearance.textSecondary
            }
            Text {
                objectName: "emptyHint"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                visible: page.model.showsEmptyHint
                text: "Add your first snippet to get started"
                textFormat: Text.PlainText
                font.pixelSize: SettingsAppearance.captionSize
                color: SettingsAppearance.textSecondary
            }
        }

        ColumnLayout {
            objectName: "snippetList"
            Layout.fillWidth: true
            visible: !page.model.isLoading && !page.model.isEmpty
            spacing: 8

            Repeater {
                model: page.model.snippets

                ColumnLayout {
                    id: entry

                    required property int index
                    required property string trigger
                    required property string expansion
                    required property string category
                    required property bool showsCategory
                    required property string useCountText
                    required property bool showsDivider

                    objectName: "snippetEntry"
                    Layout.fillWidth: true
                    spacing: 8

                    SnippetRow {
                        objectName: "snippetRow"
                        Layout.fillWidth: true
                        trigger: entry.trigger
                        expansion: entry.expansion
                        category: entry.category
                        showsCategory: entry.showsCategory
                        useCountText: entry.useCountText
                        onEditRequested: page.model.editSnippet(entry.index)
                        onDeleteRequested: page.model.deleteSnippet(entry.index)
                    }
                    SettingsDivider {
                        objectName: "snippetDivider"
                        visible: entry.showsDivider
                    }
                }
            }
        }
    }

    BentoCardView {
        objectName: "variablesCard"
        Layout.fillWidth: true
        title: "Available Variables"
        icon: "curlybraces"
        iconColor: DesignSystem.Colors.warning

        ColumnLayout {
            objectName: "variablesHelp"
            spacing: 8

            VariableInfoRow {
                variable: "{{date}}"
                description: "Current date (YYYY-MM-DD)"
            }
            VariableInfoRow {
                variable: "{{time}}"
                description: "Current time (HH:mm)"
            }
            VariableInfoRow {
                variable: "{{datetime}}"
                description: "Date and time"
            }
            VariableInfoRow {
                variable: "{{weekday}}"
                description: "Day of week"
            }
        }
    }

    ModalSheet {
        objectName: "addSnippetSheetHost"
        model: page.model.addSheet
        sheetSource: Qt.resolvedUrl("AddSnippetSheet.qml")
        onEscapePressed: page.model.cancelSheets()
    }

    ModalSheet {
        objectName: "editSnippetSheetHost"
        model: page.model.editSheet
        sheetSource: Qt.resolvedUrl("EditSnippetSheet.qml")
        onEscapePressed: page.model.cancelSheets()
    }
}
