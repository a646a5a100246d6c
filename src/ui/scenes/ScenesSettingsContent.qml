pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Sondrel

// The Scenes page: every scene as a tile with the "Add Scene" tile after them, then for the selected
// scene the "Set as Active" button, its details and its applications. When it appears it selects the
// current scene; when its window goes away, an open sheet counts as cancelled.
ColumnLayout {
    id: page

    required property SettingsViewModel shell
    // The page's own model, made with the page and gone with it.
    readonly property ScenesSettingsContentModel model: ScenesSettingsContentModel {
        shell: page.shell
    }

    readonly property bool windowShown: Window.window !== null && Window.window.visible

    objectName: "scenesSettingsContent"
    spacing: DesignSystem.Dimensions.cardSpacing

    onWindowShownChanged: {
        if (!windowShown)
            model.windowClosed();
    }

    BentoCardView {
        objectName: "availableScenesCard"
        Layout.fillWidth: true
        title: "Available Scenes"
        icon: "text.bubble.fill"
        iconColor: DesignSystem.Colors.primary

        Grid {
            id: grid

            // Three equal columns, 8 apart, rows 12 apart.
            readonly property real cellWidth: (width - 2 * columnSpacing) / 3

            objectName: "sceneGrid"
            Layout.fillWidth: true
            columns: 3
            columnSpacing: 8
            rowSpacing: 12

            Repeater {
                model: page.model.scenes

                SceneCard {
                    objectName: "sceneCard"
                    width: grid.cellWidth
                    onSelect: page.model.selectScene(sceneId)
                    onEdit: page.model.selectScene(sceneId)
                    onDeleteChosen: page.model.askToDeleteScene(sceneId)
                }
            }
            AddSceneTile {
                objectName: "addSceneTile"
                width: grid.cellWidth
                onClicked: page.model.openAddScene()
            }
        }
    }

    RowLayout {
        objectName: "activeSceneRow"
        visible: page.model.hasSelection
        Layout.fillWidth: true

        Item {
            Layout.fillWidth: true
        }
        ActiveSceneButton {
            objectName: "activeSceneButton"
            model: page.model
        }
    }

    SceneDetailsCard {
        objectName: "sceneDetailsCard"
        visible: page.model.hasSelection
        Layout.fillWidth: true
        model: page.model
    }

    AssociatedAppsCard {
        objectName: "associatedAppsCard"
        visible: page.model.hasSelection
        Layout.fillWidth: true
        model: page.model
    }

    BentoCardView {
        objectName: "sceneDetailsPlaceholder"
        visible: !page.model.hasSelection
        Layout.fillWidth: true
        title: "Scene Details"
        icon: "info.circle.fill"
        iconColor: SettingsAppearance.textSecondary

        Column {
            Layout.fillWidth: true
            topPadding: 20
            bottomPadding: 20
            spacing: 12

            SymbolIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "hand.tap.fill"
                size: 32
                color: SettingsAppearance.textSecondary
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Click on a scene to view details and manage associated apps"
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: 13
                color: SettingsAppearance.textSecondary
            }
        }
    }

    // The sheet and the alert are made anew each time they open; Escape counts as their Cancel.
    ModalSheet {
        objectName: "addSceneSheetHost"
        model: page.model.showingAddScene ? page.model : null
        sheetSource: Qt.resolvedUrl("AddSceneSheet.qml")
        onEscapePressed: page.model.dismissAddScene()
    }

    ModalSheet {
        objectName: "deleteSceneAlertHost"
        model: page.model.showingDeleteConfirm ? page.model : null
        sheetSource: Qt.resolvedUrl("DeleteSceneAlert.qml")
        onEscapePressed: page.model.dismissDeleteConfirm()
    }
}
