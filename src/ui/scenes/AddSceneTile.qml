import QtQuick
import QtQuick.Shapes
import QtQuick.Templates as T
import Sondrel

// The tile after the last scene: "Add Scene" inside a dashed rounded outline, without a fill.
T.AbstractButton {
    id: tile

    implicitHeight: 80
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 8

            SymbolIcon {
                objectName: "addSceneIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                name: "plus.circle.fill"
                size: SettingsAppearance.titleSize
                color: Color.opacity(DesignSystem.Colors.primary, 0.5)
            }
            Text {
                objectName: "addSceneTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Add Scene"
                textFormat: Text.PlainText
                font.pixelSize: SettingsAppearance.captionSize
                color: SettingsAppearance.textSecondary
            }
        }
    }

    // The 2-wide line lies inside the tile's bounds, in dashes of 6.
    Shape {
        objectName: "addSceneOutline"
        anchors.fill: parent
        antialiasing: true

        ShapePath {
            id: outline

            readonly property real inset: strokeWidth / 2
            readonly property real radius: 12 - inset
            readonly property real right: tile.width - inset
            readonly property real bottom: tile.height - inset

            strokeColor: Color.opacity(SettingsAppearance.gray, 0.3)
            strokeWidth: 2
            strokeStyle: ShapePath.DashLine
            dashPattern: [3, 3]
            fillColor: "transparent"
            startX: inset + radius
            startY: inset

            PathLine { x: outline.right - outline.radius; y: outline.inset }
            PathArc { x: outline.right; y: outline.inset + outline.radius; radiusX: outline.radius; radiusY: outline.radius }
            PathLine { x: outline.right; y: outline.bottom - outline.radius }
            PathArc { x: outline.right - outline.radius; y: outline.bottom; radiusX: outline.radius; radiusY: outline.radius }
            PathLine { x: outline.inset + outline.radius; y: outline.bottom }
            PathArc { x: outline.inset; y: outline.bottom - outline.radius; radiusX: outline.radius; radiusY: outline.radius }
            PathLine { x: outline.inset; y: outline.inset + outline.radius }
            PathArc { x: outline.inset + outline.radius; y: outline.inset; radiusX: outline.radius; radiusY: outline.radius }
        }
    }
}
