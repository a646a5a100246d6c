pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// The history window's content, 600 by 400 to begin with: on the left the search and the list of
// records (or the spinner while loading, or "No history yet"), on the right the selected record or a
// hint. It loads once, when it comes on screen. The host makes it over a new HistoryViewModel for
// each history window.
Rectangle {
    id: history

    required property HistoryViewModel model
    readonly property HistoryColors colors: HistoryColors {}

    objectName: "historyView"
    implicitWidth: 600
    implicitHeight: 400
    color: colors.window

    Component.onCompleted: history.model.appear()

    T.SplitView {
        id: split

        objectName: "splitView"
        anchors.fill: parent
        orientation: Qt.Horizontal

        handle: Rectangle {
            objectName: "splitHandle"
            implicitWidth: 1
            color: history.colors.separator
            // Easier to take hold of than the hairline it shows.
            containmentMask: Item {
                x: -3
                width: 7
                height: split.height
            }
        }

        ColumnLayout {
            objectName: "listPane"
            T.SplitView.minimumWidth: 250
            T.SplitView.preferredWidth: 250
            spacing: 0

            Rectangle {
                objectName: "searchBar"
                Layout.fillWidth: true
                implicitHeight: searchRow.implicitHeight + 16
                color: Color.opacity(history.colors.secondary, 0.1)

                RowLayout {
                    id: searchRow

                    x: 8
                    y: 8
                    width: parent.width - 16
                    spacing: 8

                    SymbolIcon {
                        objectName: "searchSymbol"
                        name: "magnifyingglass"
                        color: history.colors.secondary
                    }
                    TextInput {
                        id: searchField

                        objectName: "searchField"
                        Layout.fillWidth: true
                        text: history.model.searchText
                        clip: true
                        selectByMouse: true
                        font.pixelSize: 13
                        color: history.colors.primary
                        selectionColor: Color.opacity(history.colors.accent, 0.35)
                        selectedTextColor: history.colors.primary
                        onTextEdited: history.model.searchText = text

                        Text {
                            objectName: "searchPlaceholder"
                            anchors.fill: parent
                            visible: searchField.text.length === 0
                            text: "Search history..."
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: searchField.font
                            color: history.colors.placeholder
                        }
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: history.colors.separator
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                LoadingSpinner {
                    objectName: "loadingSpinner"
                    anchors.centerIn: parent
                    visible: history.model.isLoading
                    color: history.colors.secondary
                }

                Column {
                    objectName: "emptyState"
                    anchors.centerIn: parent
                    visible: !history.model.isLoading && !history.model.hasRecords
                    spacing: 12

                    SymbolIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "doc.text.magnifyingglass"
                        size: 26
                        color: history.colors.secondary
                    }
                    Text {
                        objectName: "emptyText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "No history yet"
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: history.colors.secondary
                    }
                }

                // The list's own background, as the desktop draws a list.
                Rectangle {
                    anchors.fill: parent
                    visible: list.visible
                    color: history.colors.content
                }

                ListView {
                    id: list

                    // Rows that fit in the list, for Page Up and Page Down.
                    function pageRows() {
                        const rowHeight = list.count > 0 ? list.contentHeight / list.count : list.height;
                        return Math.max(1, Math.floor(list.height / rowHeight) - 1);
                    }

                    // Selects the row a key moves to and scrolls it into view.
                    function moveSelection(step) {
                        const row = history.model.moveSelection(step);
                        if (row >= 0)
                            list.positionViewAtIndex(row, ListView.Contain);
                    }

                    objectName: "recordList"
                    anchors.fill: parent
                    visible: !history.model.isLoading && history.model.hasRecords
                    activeFocusOnTab: true
                    clip: true
                    topMargin: 5
                    bottomMargin: 5
                    boundsBehavior: Flickable.StopAtBounds
                    model: history.model.records

                    // The arrows move the selection as a list of the desktop does; the detail follows.
                    Keys.onPressed: event => {
                        switch (event.key) {
                        case Qt.Key_Up:
                            list.moveSelection(-1);
                            break;
                        case Qt.Key_Down:
                            list.moveSelection(1);
                            break;
                        case Qt.Key_PageUp:
                            list.moveSelection(-list.pageRows());
                            break;
                        case Qt.Key_PageDown:
                            list.moveSelection(list.pageRows());
                            break;
                        case Qt.Key_Home:
                            list.moveSelection(-list.count);
                            break;
                        case Qt.Key_End:
                            list.moveSelection(list.count);
                            break;
                        default:
                            return;
                        }
                        event.accepted = true;
                    }

                    T.ScrollBar.vertical: T.ScrollBar {
                        objectName: "listScrollBar"
                        policy: T.ScrollBar.AsNeeded
                        padding: 2
                        implicitWidth: 10
                        visible: size < 1
                        contentItem: Rectangle {
                            implicitWidth: 6
                            radius: 3
                            color: history.colors.secondary
                        }
                    }

                    delegate: HistoryRowView {
                        id: rowView

                        required property int index

                        objectName: "historyRow"
                        width: list.width
                        colors: history.colors

                        MouseArea {
                            anchors.fill: parent
                            onClicked: mouse => {
                                list.forceActiveFocus(Qt.MouseFocusReason);
                                // A Ctrl click on the selected row clears the selection.
                                if ((mouse.modifiers & Qt.ControlModifier) && rowView.isSelected)
                                    history.model.deselect();
                                else
                                    history.model.select(rowView.index);
                            }
                        }
                    }
                }
            }
        }

        Item {
            objectName: "detailPane"
            T.SplitView.fillWidth: true
            T.SplitView.minimumWidth: history.model.detail ? 300 : 0

            Text {
                objectName: "detailPlaceholder"
                anchors.centerIn: parent
                visible: !history.model.detail
                text: "Select a record to view details"
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: history.colors.secondary
            }

            Loader {
                id: detailLoader

                // The pane is made when a record is first selected and stays while one is.
                function follow() {
                    if (history.model.detail && !item)
                        setSource(Qt.resolvedUrl("RecordDetailView.qml"), {
                            "detail": history.model.detail,
                            "colors": history.colors
                        });
                    else if (!history.model.detail)
                        source = "";
                }

                anchors.fill: parent
                Component.onCompleted: follow()

                Connections {
                    target: history.model

                    function onDetailChanged() {
                        detailLoader.follow();
                    }
                }
            }
        }
    }
}
