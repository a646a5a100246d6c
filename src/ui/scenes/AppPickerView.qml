pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// The "Select App" list, 300 by 400: a search field over the running applications that the scene
// does not have yet, or "No apps available" when none is left.
Rectangle {
    id: picker

    required property AppPickerModel model

    signal chosen(string bundleId)

    // The search field takes the keys.
    function focusSearch() {
        searchField.forceActiveFocus();
    }

    implicitWidth: 300
    implicitHeight: 400
    color: SettingsAppearance.white

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16

            Text {
                objectName: "pickerTitle"
                text: "Select App"
                textFormat: Text.PlainText
                font.pixelSize: SettingsAppearance.headlineSize
                font.weight: Font.DemiBold
                color: SettingsAppearance.textPrimary
            }
            Item {
                Layout.fillWidth: true
            }
        }

        SettingsDivider {}

        Rectangle {
            objectName: "pickerSearch"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            implicitHeight: searchRow.implicitHeight + 20
            radius: 8
            color: Color.opacity(SettingsAppearance.gray, 0.1)

            RowLayout {
                id: searchRow

                x: 10
                width: parent.width - 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                SymbolIcon {
                    name: "magnifyingglass"
                    color: SettingsAppearance.textSecondary
                }
                PlainTextField {
                    id: searchField

                    objectName: "pickerSearchField"
                    Layout.fillWidth: true
                    padding: 0
                    placeholderText: "Search apps..."
                    text: picker.model.searchText
                    onTextEdited: picker.model.searchText = text
                }
            }
        }

        ListView {
            id: list

            objectName: "pickerList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: picker.model.filteredApps
            visible: !picker.model.isEmpty

            T.ScrollBar.vertical: SettingsScrollBar {}

            delegate: AppPickerRow {
                objectName: "appPickerRow"
                width: list.width
                onChosen: bundleId => picker.chosen(bundleId)
            }
        }

        Item {
            visible: picker.model.isEmpty
            Layout.fillWidth: true
            Layout.fillHeight: true

            Column {
                objectName: "pickerEmpty"
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 40
                bottomPadding: 40
                spacing: 8

                SymbolIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "app.dashed"
                    size: SettingsAppearance.titleSize
                    color: SettingsAppearance.textSecondary
                }
                Text {
                    objectName: "pickerEmptyText"
                    text: "No apps available"
                    textFormat: Text.PlainText
                    font.pixelSize: SettingsAppearance.captionSize
                    color: SettingsAppearance.textSecondary
                }
            }
        }
    }
}
