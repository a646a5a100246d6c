pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import QtQuick.Templates as T
import Sondrel

// A pop-up menu button over a settings field: it shows the label of the selected option, or
// nothing when no option is selected, and opens the list of options. Only a pick by the user is
// stored; the selection then follows the settings.
T.AbstractButton {
    id: picker

    required property OptionPicker field

    implicitWidth: 140
    implicitHeight: 22
    focusPolicy: Qt.NoFocus
    leftPadding: 8
    rightPadding: 22

    contentItem: Text {
        objectName: "pickerLabel"
        text: picker.field.selectedLabel
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: SettingsAppearance.bodySize
        color: SettingsAppearance.textPrimary
    }

    background: Rectangle {
        objectName: "pickerBackground"
        radius: 5
        color: picker.down || menu.visible ? Color.hex("F2F2F2") : SettingsAppearance.white
        border.color: SettingsAppearance.fieldBorder
        border.width: 1

        // The up-and-down chevrons of a pop-up button.
        Shape {
            objectName: "pickerChevrons"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 7
            height: 11
            antialiasing: true

            ShapePath {
                strokeColor: SettingsAppearance.textSecondary
                strokeWidth: 1.5
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.RoundJoin
                startX: 0.5
                startY: 4
                PathLine { x: 3.5; y: 1 }
                PathLine { x: 6.5; y: 4 }
                PathMove { x: 0.5; y: 7 }
                PathLine { x: 3.5; y: 10 }
                PathLine { x: 6.5; y: 7 }
            }
        }
    }

    Component {
        id: optionRow

        T.ItemDelegate {
            id: option

            required property int index
            required property string label

            objectName: "pickerOption"
            width: ListView.view.width
            implicitHeight: 22
            leftPadding: 22
            rightPadding: 12
            hoverEnabled: true
            focusPolicy: Qt.NoFocus
            highlighted: hovered

            contentItem: Text {
                text: option.label
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: SettingsAppearance.bodySize
                color: option.highlighted ? SettingsAppearance.white : SettingsAppearance.textPrimary
            }
            background: Rectangle {
                radius: 4
                color: option.highlighted ? DesignSystem.Colors.primary : "transparent"

                SymbolIcon {
                    objectName: "pickerOptionCheckmark"
                    x: 5
                    anchors.verticalCenter: parent.verticalCenter
                    visible: option.index === picker.field.selectedIndex
                    name: "checkmark"
                    size: 12
                    color: option.highlighted ? SettingsAppearance.white : SettingsAppearance.textPrimary
                }
            }

            onClicked: {
                menu.close();
                picker.field.choose(option.index);
            }
        }
    }

    onClicked: menu.open()

    T.Popup {
        id: menu

        objectName: "pickerMenu"
        y: picker.height + 2
        width: picker.width
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        padding: 4
        margins: 8
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

        background: PopupSurface {
            radius: 6
        }

        contentItem: ListView {
            objectName: "pickerOptions"
            implicitHeight: contentHeight
            interactive: false
            model: picker.field.options

            delegate: optionRow
        }
    }
}
