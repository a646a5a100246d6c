pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// The selected scene's applications as removable tags that wrap, and "Add App", whose popover lists
// the running applications to choose from.
BentoCardView {
    id: card

    required property ScenesSettingsContentModel model

    title: "Associated Apps"
    icon: "app.badge.fill"
    iconColor: DesignSystem.Colors.warning

    Text {
        objectName: "associatedAppsCaption"
        Layout.fillWidth: true
        text: "This scene will auto-activate when these apps are in focus:"
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: SettingsAppearance.captionSize
        color: SettingsAppearance.textSecondary
    }

    RowLayout {
        objectName: "noAppsRow"
        visible: card.model.associatedApps.count === 0
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        spacing: 8

        SymbolIcon {
            name: "info.circle"
            color: SettingsAppearance.textSecondary
        }
        Text {
            objectName: "noAppsText"
            text: "No apps associated"
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: SettingsAppearance.textSecondary
        }
    }

    FlowLayout {
        objectName: "associatedAppsFlow"
        visible: card.model.associatedApps.count > 0
        Layout.fillWidth: true
        spacing: 8

        Repeater {
            model: card.model.associatedApps

            AssociatedAppTag {
                objectName: "associatedAppTag"
                onRemove: card.model.removeApp(bundleId)
            }
        }
    }

    SettingsDivider {}

    T.AbstractButton {
        id: addAppButton

        objectName: "addAppButton"
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        leftPadding: 12
        rightPadding: 12
        topPadding: 6
        bottomPadding: 6
        focusPolicy: Qt.NoFocus
        onClicked: card.model.openAppPicker()

        contentItem: Row {
            spacing: 8

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "plus.circle.fill"
                color: DesignSystem.Colors.primary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Add App"
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.Medium
                color: DesignSystem.Colors.primary
            }
        }
        background: Rectangle {
            radius: 8
            color: Color.opacity(DesignSystem.Colors.primary, 0.1)
        }

        // Hangs from the button: below it where the window has room, else above it.
        T.Popup {
            id: popover

            objectName: "appPickerPopover"

            // The picker is 300 by 400 inside the popover's outline.
            width: 302
            height: 402
            padding: 1
            margins: 8
            focus: true
            closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
            visible: card.model.showingAppPicker
            onClosed: card.model.closeAppPicker()
            onOpened: pickerView.focusSearch()
            onAboutToShow: {
                const window = T.Overlay.overlay;
                const roomBelow = window.height - addAppButton.mapToItem(window, 0, addAppButton.height).y;
                y = roomBelow >= height + 12 ? addAppButton.height + 4 : -height - 4;
            }

            AppPickerView {
                id: pickerView

                objectName: "appPickerView"
                anchors.fill: parent
                color: "transparent"
                model: card.model.appPicker
                onChosen: bundleId => card.model.chooseApp(bundleId)
            }
            background: PopupSurface {
                objectName: "appPickerSurface"
                radius: 10
            }
        }
    }
}
