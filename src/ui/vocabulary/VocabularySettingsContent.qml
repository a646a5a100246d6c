pragma ComponentBehavior: Bound

import QtQml.Models
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// The Vocabulary page: what the vocabulary is for with its search, menu and Add button; the category
// chips; the terms; the boost legend. The add and edit sheets are windows of their own, modal to the
// settings window; the "Export" alert reports an export or import over the page.
ColumnLayout {
    id: page

    required property SettingsViewModel shell
    // The page's own model, made with the page and gone with it; it loads the list as it appears.
    readonly property VocabularySettingsContentModel model: VocabularySettingsContentModel {
        shell: page.shell
    }

    readonly property bool windowShown: Window.window !== null && Window.window.visible

    objectName: "vocabularySettingsContent"
    spacing: DesignSystem.Dimensions.cardSpacing

    onWindowShownChanged: {
        if (!windowShown)
            model.cancelSheets();
    }

    BentoCardView {
        objectName: "customVocabularyCard"
        Layout.fillWidth: true
        title: "Custom Vocabulary"
        icon: "character.book.closed.fill"
        iconColor: DesignSystem.Colors.primary

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12

            Text {
                objectName: "vocabularyIntro"
                Layout.fillWidth: true
                text: "Add professional terms, names, and jargon to improve speech recognition accuracy. Terms with higher boost values will be recognized more reliably."
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: 13
                color: SettingsAppearance.textSecondary
            }

            RowLayout {
                objectName: "toolRow"
                Layout.fillWidth: true
                spacing: 8

                SearchField {
                    objectName: "vocabularySearch"
                    Layout.fillWidth: true
                    text: page.model.searchText
                    placeholderText: "Search vocabulary..."
                    onSearchEdited: text => page.model.searchText = text
                }

                T.AbstractButton {
                    id: menuButton

                    objectName: "fileMenuButton"
                    implicitWidth: 32
                    implicitHeight: 32
                    focusPolicy: Qt.NoFocus
                    onClicked: fileMenu.open()

                    contentItem: Item {
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: "ellipsis.circle"
                            size: 16
                            color: SettingsAppearance.textSecondary
                        }
                    }

                    T.Popup {
                        id: fileMenu

                        objectName: "fileMenu"
                        x: menuButton.width - width
                        y: menuButton.height + 2
                        implicitWidth: 160
                        implicitHeight: implicitContentHeight + topPadding + bottomPadding
                        padding: 4
                        margins: 8
                        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

                        background: PopupSurface {
                            radius: 6
                        }

                        contentItem: Column {
                            FileMenuItem {
                                objectName: "importMenuItem"
                                width: parent.width
                                symbol: "square.and.arrow.down"
                                title: "Import JSON"
                                onClicked: {
                                    fileMenu.close();
                                    page.model.importJSON();
                                }
                            }
                            FileMenuItem {
                                objectName: "exportMenuItem"
                                width: parent.width
                                symbol: "square.and.arrow.up"
                                title: "Export JSON"
                                onClicked: {
                                    fileMenu.close();
                                    page.model.exportJSON();
                                }
                            }
                        }
                    }
                }

                AddButton {
                    objectName: "addVocabularyButton"
                    onClicked: page.model.openAddSheet()
                }
            }
        }
    }

    BentoCardView {
        objectName: "categoriesCard"
        Layout.fillWidth: true
        title: "Categories"
        icon: "folder.fill"
        iconColor: DesignSystem.Colors.warning

        Flickable {
            objectName: "categoryScroll"
            Layout.fillWidth: true
            implicitHeight: chipRow.implicitHeight
            contentWidth: chipRow.implicitWidth
            contentHeight: chipRow.implicitHeight
            clip: true
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds

            Row {
                id: chipRow

                spacing: 8

                Repeater {
                    model: page.model.categoryChips

                    CategoryFilterButton {
                        required property int index

                        objectName: "categoryChip" + index
                        // A chip without a count is lower: all stand on one middle line.
                        anchors.verticalCenter: parent.verticalCenter
                        onClicked: page.model.chooseCategoryChip(index)
                    }
                }
            }
        }
    }

    BentoCardView {
        objectName: "termsCard"
        Layout.fillWidth: true
        title: page.model.termsTitle
        icon: "text.book.closed"
        iconColor: SettingsAppearance.textSecondary

        Item {
            objectName: "loadingState"
            Layout.fillWidth: true
            visible: page.model.isLoading
            implicitHeight: spinner.implicitHeight + 40

            LoadingSpinner {
                id: spinner

                objectName: "loadingSpinner"
                anchors.centerIn: parent
                color: SettingsAppearance.textSecondary
            }
        }

        ColumnLayout {
            objectName: "emptyState"
            Layout.fillWidth: true
            Layout.topMargin: 20
            Layout.bottomMargin: 20
            visible: !page.model.isLoading && page.model.termCount === 0
            spacing: 12

            SymbolIcon {
                objectName: "emptySymbol"
                // Both fill, so that the stack takes the card's width; each is drawn in its middle.
                Layout.fillWidth: true
                name: "character.book.closed"
                size: 32
                color: SettingsAppearance.textSecondary
            }
            Text {
                objectName: "emptyText"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.model.emptyText
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: SettingsAppearance.textSecondary
            }
        }

        ColumnLayout {
            objectName: "termList"
            Layout.fillWidth: true
            visible: !page.model.isLoading && page.model.termCount > 0
            spacing: 8

            Repeater {
                model: page.model.terms

                ColumnLayout {
                    id: entry

                    required property int index
                    required property string term
                    required property bool hasCategory
                    required property string category
                    required property color categoryColor
                    required property int filledDots
                    required property string synonymsText
                    required property bool showsDivider

                    objectName: "termEntry"
                    Layout.fillWidth: true
                    spacing: 8

                    VocabularyRow {
                        objectName: "vocabularyRow"
                        Layout.fillWidth: true
                        term: entry.term
                        hasCategory: entry.hasCategory
                        category: entry.category
                        categoryColor: entry.categoryColor
                        filledDots: entry.filledDots
                        synonymsText: entry.synonymsText
                        onEdit: page.model.editTerm(entry.index)
                        onRemove: page.model.deleteTerm(entry.index)
                    }
                    SettingsDivider {
                        objectName: "termDivider"
                        visible: entry.showsDivider
                    }
                }
            }
        }
    }

    BentoCardView {
        objectName: "boostLevelsCard"
        Layout.fillWidth: true
        title: "Boost Levels"
        icon: "speedometer"
        iconColor: DesignSystem.Colors.success

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8

            Repeater {
                model: page.model.boostLevels

                BoostInfoRow {
                    required property var modelData

                    objectName: "boostInfoRow"
                    level: modelData.level
                    description: modelData.description
                }
            }
        }
    }

    // The sheets: each a window of its own while the page shows it; neither takes a place in the page.
    Instantiator {
        active: page.model.addSheet !== null

        AddVocabularySheet {
            sheet: page.model.addSheet
            hostWindow: page.Window.window
        }
    }
    Instantiator {
        active: page.model.editSheet !== null

        EditVocabularySheet {
            sheet: page.model.editSheet
            hostWindow: page.Window.window
        }
    }

    VocabularyExportAlert {
        message: page.model.exportMessage
        showing: page.model.showingExportAlert
        onDismissed: page.model.dismissExportAlert()
    }
}
