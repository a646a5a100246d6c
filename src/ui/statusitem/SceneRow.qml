import QtQuick
import Sondrel

// A scene's popover row: its symbol in indigo while it is the current scene, its name verbatim.
NativeMenuRow {
    id: row

    required property sceneSummary scene

    icon: scene.icon
    title: scene.name
    iconColor: isSelected ? selectionTint : DesignSystem.Colors.textSecondary
}
