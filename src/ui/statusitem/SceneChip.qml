import QtQuick
import QtQuick.Shapes
import Sondrel

// A scene as a tappable chip: its symbol and name on a faint tint, or in white on `brandGradient`
// while it is selected.
Item {
    id: chip

    required property sceneSummary scene
    property bool isSelected: false
    // Given in the chip's own coordinates.
    required property ShapeGradient brandGradient
    readonly property color foreground: isSelected ? "white" : DesignSystem.Colors.textPrimary

    signal action

    implicitWidth: label.implicitWidth + 28
    implicitHeight: label.implicitHeight + 20

    Shape {
        id: background

        objectName: "chipBackground"
        anchors.fill: parent

        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillGradient: chip.isSelected ? chip.brandGradient : null
            fillColor: Qt.rgba(DesignSystem.Colors.textPrimary.r, DesignSystem.Colors.textPrimary.g,
                               DesignSystem.Colors.textPrimary.b, DesignSystem.Colors.textPrimary.a * 0.05)
            startX: 10
            startY: 0

            PathLine { x: background.width - 10; y: 0 }
            PathArc { x: background.width; y: 10; radiusX: 10; radiusY: 10 }
            PathLine { x: background.width; y: background.height - 10 }
            PathArc { x: background.width - 10; y: background.height; radiusX: 10; radiusY: 10 }
            PathLine { x: 10; y: background.height }
            PathArc { x: 0; y: background.height - 10; radiusX: 10; radiusY: 10 }
            PathLine { x: 0; y: 10 }
            PathArc { x: 10; y: 0; radiusX: 10; radiusY: 10 }
        }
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
