import QtQuick
import Sondrel

// A dark floating pill behind its content. `isExpanded` is kept for the caller and changes nothing.
RoundedSurface {
    property bool isExpanded: false

    cornerRadius: 50
    fill: DesignSystem.Colors.pillBackground
    borderColor: DesignSystem.Colors.pillBorder
    borderWidth: 1
    shadowColor: Qt.rgba(0, 0, 0, 0.3)
    shadowRadius: 20
    shadowY: 10
}
