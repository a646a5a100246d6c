pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQuick.Window
import Sondrel

// A vocabulary sheet: a window of 450 by 520, modal to the settings window, which is shorter, and so
// a window of its own rather than a panel over the page. A header with the title and a close button,
// the four fields in a scrolling area, and Cancel and the save button at the foot. It never closes
// itself: the close button, "Cancel", Escape and the window's own close button cancel, the save button
// saves, and the page then closes it.
Window {
    id: window

    required property VocabularySheetModel sheet
    // The window the sheet belongs to (a QQuickWindow, which the Window type does not take).
    property var hostWindow
    // The platform's standard padding and spacing.
    readonly property real defaultPadding: 16
    readonly property real defaultSpacing: 8

    objectName: "vocabularySheetWindow"
    title: sheet.title
    transientParent: hostWindow
    modality: Qt.WindowModal
    flags: Qt.Dialog
    width: 450
    height: 520
    minimumWidth: 450
    maximumWidth: 450
    minimumHeight: 520
    maximumHeight: 520
    // Over the host's middle, its top edge level with the host's.
    x: hostWindow ? hostWindow.x + (hostWindow.width - width) / 2 : 0
    y: hostWindow ? hostWindow.y : 0
    color: SettingsAppearance.backgroundPrimary
    visible: true

    onClosing: close => {
        close.accepted = false;
        window.sheet.cancel();
    }

    Shortcut {
        sequence: "Escape"
        onActivated: window.sheet.cancel()
    }

    ColumnLayout {
        objectName: "sheetContent"
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "sheetHeader"
            Layout.fillWidth: true
            implicitHeight: headerRow.implicitHeight + 2 * window.defaultPadding
            color: SettingsAppearance.white

            RowLayout {
                id: headerRow

                x: window.defaultPadding
                y: window.defaultPadding
                width: parent.width - 2 * window.defaultPadding
                spacing: window.defaultSpacing

                Text {
                    objectName: "sheetTitle"
                    text: window.sheet.title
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
                    focusPolicy: Qt.NoFocus
                    implicitWidth: SettingsAppearance.title2Size
                    implicitHeight: SettingsAppearance.title2Size
                    onClicked: window.sheet.cancel()

                    contentItem: SymbolIcon {
                        name: "xmark.circle.fill"
                        size: SettingsAppearance.title2Size
                        color: SettingsAppearance.textSecondary
                    }
                }
            }
        }
        SettingsDivider {}

        Flickable {
            id: body

            objectName: "sheetBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: form.implicitHeight + 2 * window.defaultPadding
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick

            ColumnLayout {
                id: form

                x: window.defaultPadding
                y: window.defaultPadding
                width: body.width - 2 * window.defaultPadding
                spacing: 20

                ColumnLayout {
                    objectName: "termGroup"
                    Layout.fillWidth: true
                    spacing: 8

                    SheetLabel {
                        text: "Term"
                    }
                    SheetTextField {
                        objectName: "termField"
                        Layout.fillWidth: true
                        focus: true
                        placeholderText: "e.g., Kubernetes"
                        text: window.sheet.term
                        onTextEdited: window.sheet.term = text
                    }
                }

                ColumnLayout {
                    objectName: "categoryGroup"
                    Layout.fillWidth: true
                    spacing: 8

                    SheetLabel {
                        text: "Category"
                    }
                    GridLayout {
                        objectName: "categoryGrid"
                        Layout.fillWidth: true
                        columns: 3
                        columnSpacing: window.defaultSpacing
                        rowSpacing: 8

                        Repeater {
                            model: window.sheet.categories

                            T.AbstractButton {
                                id: choice

                                required property int index
                                required property string label
                                required property bool isSelected

                                objectName: "categoryChoice" + index
                                // Three columns of equal width.
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                focusPolicy: Qt.NoFocus
                                topPadding: 8
                                bottomPadding: 8
                                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                                onClicked: window.sheet.chooseCategory(index)

                                contentItem: Text {
                                    objectName: "categoryChoiceLabel"
                                    text: choice.label
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignHCenter
                                    font.pixelSize: 12
                                    color: choice.isSelected ? SettingsAppearance.white : SettingsAppearance.textPrimary
                                }
                                background: Rectangle {
                                    objectName: "categoryChoiceBackground"
                                    radius: 8
                                    color: choice.isSelected ? DesignSystem.Colors.primary
                                                             : Color.opacity(SettingsAppearance.gray, 0.1)
                                }
                            }
                        }
                    }
                }

                ColumnLayout {
                    objectName: "boostGroup"
                    Layout.fillWidth: true
                    spacing: 8

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: window.defaultSpacing

                        SheetLabel {
                            text: "Boost Level"
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                        Text {
                            objectName: "boostNumber"
                            text: window.sheet.boostText
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: DesignSystem.Colors.primary
                        }
                    }
                    SheetSlider {
                        objectName: "boostSlider"
                        Layout.fillWidth: true
                        value: window.sheet.sliderValue
                        onMoved: window.sheet.moveSlider(value)
                    }
                    SheetCaption {
                        objectName: "boostCaption"
                        visible: !window.sheet.isEdit
                        text: "Higher boost = higher recognition priority"
                    }
                }

                ColumnLayout {
                    objectName: "synonymsGroup"
                    Layout.fillWidth: true
                    spacing: 8

                    SheetLabel {
                        objectName: "synonymsLabel"
                        text: window.sheet.synonymsLabel
                    }
                    SheetTextField {
                        objectName: "synonymsField"
                        Layout.fillWidth: true
                        placeholderText: "e.g., K8s, k8s (comma separated)"
                        text: window.sheet.synonymsText
                        onTextEdited: window.sheet.synonymsText = text
                    }
                    SheetCaption {
                        objectName: "synonymsHelp"
                        visible: !window.sheet.isEdit
                        text: "Alternative ways this term might be spoken"
                    }
                }
            }
        }

        SettingsDivider {}
        Rectangle {
            objectName: "sheetFooter"
            Layout.fillWidth: true
            implicitHeight: footerRow.implicitHeight + 2 * window.defaultPadding
            color: SettingsAppearance.white

            RowLayout {
                id: footerRow

                x: window.defaultPadding
                y: window.defaultPadding
                width: parent.width - 2 * window.defaultPadding
                spacing: window.defaultSpacing

                SheetButton {
                    objectName: "cancelButton"
                    text: "Cancel"
                    textColor: SettingsAppearance.textSecondary
                    fill: Color.opacity(SettingsAppearance.gray, 0.1)
                    onClicked: window.sheet.cancel()
                }
                Item {
                    Layout.fillWidth: true
                }
                SheetButton {
                    objectName: "saveButton"
                    text: window.sheet.saveButtonText
                    enabled: window.sheet.canSave
                    textColor: SettingsAppearance.white
                    fill: window.sheet.canSave ? DesignSystem.Colors.primary : SettingsAppearance.gray
                    onClicked: window.sheet.save()
                }
            }
        }
    }
}
