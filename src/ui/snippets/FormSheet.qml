import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// A form sheet, 450 wide: a white header with the title and a close button, the form in a scrolling
// area (its fields 20 apart), and a white footer with "Cancel" and the save button, which is gray and
// does nothing while `canSave` is false. The sheet closes nothing itself: the close button and
// "Cancel" report `cancelled`, the save button `saved`.
Rectangle {
    id: sheet

    property string title
    property string saveTitle
    property bool canSave: true
    // The form's fields, one under the other.
    default property alias form: formColumn.data
    // The desktop's standard margin and gap.
    readonly property real defaultPadding: 16
    readonly property real defaultSpacing: 8

    signal cancelled
    signal saved

    implicitWidth: 450
    implicitHeight: 500
    color: SettingsAppearance.backgroundPrimary

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "sheetHeader"
            Layout.fillWidth: true
            implicitHeight: headerRow.implicitHeight + 2 * sheet.defaultPadding
            color: SettingsAppearance.white

            RowLayout {
                id: headerRow

                anchors.fill: parent
                anchors.margins: sheet.defaultPadding
                spacing: sheet.defaultSpacing

                Text {
                    objectName: "sheetTitle"
                    text: sheet.title
                    textFormat: Text.PlainText
                    font.pixelSize: SettingsAppearance.headlineSize
                    font.weight: Font.DemiBold
                    color: SettingsAppearance.textPrimary
                }
                Item {
                    Layout.fillWidth: true
                }
                T.AbstractButton {
                    objectName: "sheetCloseButton"
                    implicitWidth: SettingsAppearance.title2Size
                    implicitHeight: SettingsAppearance.title2Size
                    focusPolicy: Qt.NoFocus
                    contentItem: SymbolIcon {
                        name: "xmark.circle.fill"
                        size: SettingsAppearance.title2Size
                        color: SettingsAppearance.textSecondary
                    }
                    onClicked: sheet.cancelled()
                }
            }
        }

        SettingsDivider {}

        Flickable {
            id: formArea

            objectName: "sheetFormArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: formColumn.implicitHeight + 2 * sheet.defaultPadding
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick

            T.ScrollBar.vertical: SettingsScrollBar {
                objectName: "sheetScrollBar"
            }

            ColumnLayout {
                id: formColumn

                objectName: "sheetForm"
                x: sheet.defaultPadding
                y: sheet.defaultPadding
                width: formArea.width - 2 * sheet.defaultPadding
                spacing: 20
            }
        }

        SettingsDivider {}

        Rectangle {
            objectName: "sheetFooter"
            Layout.fillWidth: true
            implicitHeight: footerRow.implicitHeight + 2 * sheet.defaultPadding
            color: SettingsAppearance.white

            RowLayout {
                id: footerRow

                anchors.fill: parent
                anchors.margins: sheet.defaultPadding
                spacing: sheet.defaultSpacing

                SheetButton {
                    objectName: "sheetCancelButton"
                    text: "Cancel"
                    textColor: SettingsAppearance.textSecondary
                    fill: Color.opacity(SettingsAppearance.gray, 0.1)
                    onClicked: sheet.cancelled()
                }
                Item {
                    Layout.fillWidth: true
                }
                SheetButton {
                    objectName: "sheetSaveButton"
                    text: sheet.saveTitle
                    enabled: sheet.canSave
                    fill: sheet.canSave ? DesignSystem.Colors.primary : SettingsAppearance.gray
                    onClicked: sheet.saved()
                }
            }
        }
    }
}
