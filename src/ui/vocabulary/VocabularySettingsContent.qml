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

        // The chips scroll sideways: by dragging, by either wheel (a vertical wheel moves the row while
        // it can move, then the page), and from the keyboard (Tab to a chip, the arrow keys to the next,
        // Space to choose), the focused chip kept in view. A fade at an edge shows that more chips lie
        // beyond it.
        Flickable {
            id: chipScroll

            readonly property real fadeWidth: 24
            readonly property real maximumX: Math.max(0, contentWidth - width)

            // Brings the chip wholly into view, with the fade's width to spare at the edge it came from.
            function reveal(chip: Item) {
                const left = chip.x - (chip.x > 0 ? fadeWidth : 0);
                const right = chip.x + chip.width + (chip.x + chip.width < contentWidth ? fadeWidth : 0);
                if (left < contentX)
                    contentX = Math.max(0, left);
                else if (right > contentX + width)
                    contentX = Math.min(maximumX, right - width);
            }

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
                    id: chipRepeater

                    model: page.model.categoryChips

                    CategoryFilterButton {
                        required property int index

                        objectName: "categoryChip" + index
                        // A chip without a count is lower: all stand on one middle line.
                        anchors.verticalCenter: parent.verticalCenter
                        focusPolicy: Qt.TabFocus
                        onClicked: page.model.chooseCategoryChip(index)
                        onActiveFocusChanged: {
                            if (activeFocus)
                                chipScroll.reveal(this);
                        }
                        Keys.onLeftPressed: {
                            if (index > 0)
                                chipRepeater.itemAt(index - 1).forceActiveFocus(Qt.TabFocusReason);
                        }
                        Keys.onRightPressed: {
                            if (index < chipRepeater.count - 1)
                                chipRepeater.itemAt(index + 1).forceActiveFocus(Qt.TabFocusReason);
                        }
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                    }
                }
            }

            // A vertical wheel moves the row; once the row is at its end the wheel goes on to the page.
            MouseArea {
                objectName: "categoryWheel"
                parent: chipScroll
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                onWheel: wheel => {
                    const delta = wheel.pixelDelta.x !== 0 || wheel.pixelDelta.y !== 0
                        ? (Math.abs(wheel.pixelDelta.x) > Math.abs(wheel.pixelDelta.y) ? wheel.pixelDelta.x : wheel.pixelDelta.y)
                        : (Math.abs(wheel.angleDelta.x) > Math.abs(wheel.angleDelta.y) ? wheel.angleDelta.x : wheel.angleDelta.y) / 2;
                    const target = Math.max(0, Math.min(chipScroll.maximumX, chipScroll.contentX - delta));
                    wheel.accepted = target !== chipScroll.contentX;
                    chipScroll.contentX = target;
                }
            }

            Rectangle {
                objectName: "categoryFadeLeading"
                parent: chipScroll
                anchors.left: parent.left
                width: chipScroll.fadeWidth
                height: chipScroll.height
                visible: chipScroll.contentX > 0.5
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop {
                        position: 0
                        color: SettingsAppearance.white
                    }
                    GradientStop {
                        position: 1
                        color: Color.opacity(SettingsAppearance.white, 0)
                    }
                }
            }
            Rectangle {
                objectName: "categoryFadeTrailing"
                parent: chipScroll
                anchors.right: parent.right
                width: chipScroll.fadeWidth
                height: chipScroll.height
                visible: chipScroll.contentX < chipScroll.maximumX - 0.5
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop {
                        position: 0
                        color: Color.opacity(SettingsAppearance.white, 0)
                    }
                    GradientStop {
                        position: 1
                        color: SettingsAppearance.white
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
