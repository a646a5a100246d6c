import QtQuick
import Sondrel

// The popovers' other pieces: scene pills selected and not, quick-action buttons hovered and not,
// and the two thin row wrappers on their own.
Rectangle {
    id: sample

    required property sceneSummary current
    required property sceneSummary other
    property int pillActions: 0
    property int buttonActions: 0

    width: 300
    height: 250
    color: DesignSystem.Colors.backgroundPrimary

    Row {
        x: 16
        y: 16
        spacing: 8

        ScenePill {
            objectName: "selectedPill"
            scene: sample.current
            isSelected: true
            onAction: sample.pillActions++
        }

        ScenePill {
            objectName: "pill"
            scene: sample.other
        }
    }

    Row {
        x: 16
        y: 64
        width: 268

        QuickActionButton {
            objectName: "hoveredButton"
            width: parent.width / 3
            icon: "gearshape"
            label: "Settings"
            isHovered: true
            onAction: sample.buttonActions++
        }

        QuickActionButton {
            objectName: "button"
            width: parent.width / 3
            icon: "clock.arrow.circlepath"
            label: "History"
        }

        ActionButton {
            objectName: "actionButton"
            width: parent.width / 3
            icon: "xmark.circle"
            label: "Quit"
        }
    }

    Column {
        y: 130
        width: parent.width
        spacing: 2

        SceneRow {
            objectName: "sceneRow"
            width: parent.width
            scene: sample.current
            isSelected: true
            isHovered: true
        }

        MenuRow {
            objectName: "menuRow"
            width: parent.width
            icon: "gearshape"
            title: "Settings..."
            shortcut: "Ctrl ,"
        }

        // A selected row with a hint shows the hint, not the checkmark.
        NativeMenuRow {
            objectName: "selectedWithShortcut"
            width: parent.width
            icon: "star.fill"
            title: "Selected"
            shortcut: "Ctrl S"
            isSelected: true
        }
    }
}
