import QtQuick
import Qt5Compat.GraphicalEffects

// A rounded panel behind its content: backdrop layers, a fill, a border drawn over the content and
// a drop shadow. The content is clipped to the panel's bounds. Without a size of its own the panel
// takes the size of its content and padding.
Item {
    id: surface

    default property alias content: contentArea.data
    property alias backdrop: backdropArea.data
    property real cornerRadius: 0
    property real padding: 0
    property color fill: "transparent"
    property color borderColor: "transparent"
    property real borderWidth: 0
    property color shadowColor: "transparent"
    property real shadowRadius: 0
    property real shadowX: 0
    property real shadowY: 0

    implicitWidth: contentArea.childrenRect.x + contentArea.childrenRect.width + 2 * padding
    implicitHeight: contentArea.childrenRect.y + contentArea.childrenRect.height + 2 * padding

    // A soft copy of the panel's shape, drawn below it and moved by the offset. The glow is a shader
    // effect, so a renderer without shaders leaves it out.
    RectangularGlow {
        objectName: "surfaceShadow"
        x: surface.shadowX
        y: surface.shadowY
        width: surface.width
        height: surface.height
        glowRadius: surface.shadowRadius
        spread: 0
        color: surface.shadowColor
        cornerRadius: Math.min(surface.cornerRadius, Math.min(surface.width, surface.height) / 2) + glowRadius
    }

    Rectangle {
        anchors.fill: parent
        radius: surface.cornerRadius
        color: "transparent"
        clip: true

        Item {
            id: backdropArea
            anchors.fill: parent
        }
        Rectangle {
            objectName: "surfaceFill"
            anchors.fill: parent
            radius: surface.cornerRadius
            color: surface.fill
        }
        Item {
            id: contentArea
            objectName: "surfaceContent"
            anchors.fill: parent
            anchors.margins: surface.padding
        }
    }

    Rectangle {
        objectName: "surfaceBorder"
        anchors.fill: parent
        radius: surface.cornerRadius
        color: "transparent"
        border.color: surface.borderColor
        border.width: surface.borderWidth
        visible: surface.borderWidth > 0
    }
}
