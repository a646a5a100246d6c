pragma ComponentBehavior: Bound

import QtQuick
import Sondrel

// The panel behind the settings window's popups, menus and tooltips: white and rounded, with a
// hairline outline and a soft shadow that set it off from the white cards beneath. The shadow is a
// few translucent rounded rims rather than a shader effect, so that every renderer draws it. The
// shadow reaches beyond the popup, so a popup keeps more than that reach from the window's edges
// (its margins): the software renderer leaves stray lines where a shadow crossed the edge.
Item {
    id: surface

    property real radius: 6
    // How far the shadow reaches beyond the panel's edge; it falls a little more below the panel.
    readonly property int shadowReach: 4

    Repeater {
        model: surface.shadowReach

        Rectangle {
            required property int index
            readonly property int spread: index + 1

            objectName: "popupShadow"
            x: -spread
            y: -spread + 1
            width: surface.width + 2 * spread
            height: surface.height + 2 * spread
            radius: surface.radius + spread
            color: Color.opacity("black", 0.035)
        }
    }

    Rectangle {
        objectName: "popupFill"
        anchors.fill: parent
        radius: surface.radius
        color: SettingsAppearance.white
        border.color: SettingsAppearance.fieldBorder
        border.width: 1
    }
}
