import QtQuick
import QtQuick.Shapes
import Sondrel

// A scene as a tappable chip: its symbol and name on a faint tint, or in white on `brandGradient`
// while it is selected.
Item {
    id: chip

    // The chip's outline with corners of radius 10.
    component ChipShape: Shape {
        id: shape

        property alias fillColor: path.fillColor
        property alias fillGradient: path.fillGradient

        ShapePath {
            id: path

            strokeWidth: -1
            strokeColor: "transparent"
            startX: 10
            startY: 0

            PathLine { x: shape.width - 10; y: 0 }
            PathArc { x: shape.width; y: 10; radiusX: 10; radiusY: 10 }
            PathLine { x: shape.width; y: shape.height - 10 }
            PathArc { x: shape.width - 10; y: shape.height; radiusX: 10; radiusY: 10 }
            PathLine { x: 10; y: shape.height }
            PathArc { x: 0; y: shape.height - 10; radiusX: 10; radiusY: 10 }
            PathLine { x: 0; y: 10 }
            PathArc { x: 10; y: 0; radiusX: 10; radiusY: 10 }
        }
    }

    required property sceneSummary scene
    property bool isSelected: false
    // How far the selected look has come in, from 0 to 1. It follows isSelected at once; a chip
    // that should move between its looks animates it (a spring may overshoot the ends a little).
    property real selection: isSelected ? 1 : 0
    readonly property real selectedLook: Math.max(0, Math.min(1, selection))
    // Given in the chip's own coordinates.
    required property ShapeGradient brandGradient
    readonly property color foreground: Qt.tint(DesignSystem.Colors.textPrimary, Qt.rgba(1, 1, 1, selectedLook))

    signal action

    implicitWidth: label.implicitWidth + 28
    implicitHeight: label.implicitHeight + 20

    ChipShape {
        objectName: "chipBackground"
        anchors.fill: parent
        visible: chip.selectedLook < 1
        fillColor: Qt.rgba(DesignSystem.Colors.textPrimary.r, DesignSystem.Colors.textPrimary.g,
                           DesignSystem.Colors.textPrimary.b, DesignSystem.Colors.textPrimary.a * 0.05)
    }

    ChipShape {
        objectName: "chipSelectedBackground"
        anchors.fill: parent
        visible: chip.selectedLook > 0
        opacity: chip.selectedLook
        fillGradient: chip.brandGradient
    }

    Row {
        id: label

        x: 14
        y: 10
        spacing: 6

        SymbolIcon {
            objectName: "chipSymbol"
            anchors.verticalCenter: parent.verticalCenter
            name: chip.scene.icon
            size: 12
            color: chip.foreground
        }

        Text {
            objectName: "chipName"
            anchors.verticalCenter: parent.verticalCenter
            text: chip.scene.name
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: chip.foreground
        }
    }

    TapHandler {
        onTapped: chip.action()
    }
}
