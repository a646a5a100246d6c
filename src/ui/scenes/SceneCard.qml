import QtQuick
import QtQuick.Templates as T
import Sondrel

// One tile of the scene grid: the scene's symbol and name, filled with the primary colour while it
// is the page's selection. It grows a little under the pointer, selects its scene when clicked, and
// offers "Edit" and, for a scene that is not built in, "Delete" on a secondary click.
T.AbstractButton {
    id: card

    required property string sceneId
    required property string name
    required property string symbol
    required property bool isBuiltIn
    required property bool isSelected
    // Kept for its callers; the tile looks and acts the same either way.
    property bool isEditing: false
    readonly property bool isHovering: hovered

    signal select
    signal edit
    signal deleteChosen

    implicitHeight: 80
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    scale: isHovering ? 1.05 : 1
    onClicked: card.select()

    Behavior on scale {
        NumberAnimation {
            duration: DesignSystem.Animations.quick.duration
            easing: DesignSystem.Animations.quick.easing
        }
    }

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            width: parent.width
            spacing: 8

            SymbolIcon {
                objectName: "sceneCardIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                name: card.symbol
                size: SettingsAppearance.title2Size
                color: card.isSelected ? SettingsAppearance.white : DesignSystem.Colors.primary
            }
            Text {
                objectName: "sceneCardName"
                width: parent.width
                leftPadding: 8
                rightPadding: 8
                horizontalAlignment: Text.AlignHCenter
                text: card.name
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: Font.Medium
                color: card.isSelected ? SettingsAppearance.white : SettingsAppearance.textPrimary
            }
        }
    }

    background: Rectangle {
        objectName: "sceneCardBackground"
        radius: 12
        color: card.isSelected ? DesignSystem.Colors.primary : Color.opacity(SettingsAppearance.gray, 0.1)
        border.width: 2
        border.color: card.isSelected ? DesignSystem.Colors.primary : "transparent"
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }

    TileMenu {
        id: menu

        objectName: "sceneCardMenu"

        TileMenuItem {
            objectName: "sceneCardEdit"
            text: "Edit"
            onTriggered: card.edit()
        }
        // A built-in scene's menu holds "Edit" only.
        TileMenuItem {
            objectName: "sceneCardDelete"
            text: "Delete"
            isDestructive: true
            visible: !card.isBuiltIn
            onTriggered: card.deleteChosen()
        }
    }
}
