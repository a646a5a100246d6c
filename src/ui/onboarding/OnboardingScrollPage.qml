import QtQuick
import QtQuick.Templates as T
import Sondrel

// A wizard page that scrolls vertically when its content is taller than the area it is given. The
// content is laid out at the page's full width.
Flickable {
    id: page

    default property alias content: column.data
    property alias spacing: column.spacing
    property real topPadding: 0
    property real bottomPadding: 0

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + topPadding + bottomPadding
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds

    T.ScrollBar.vertical: T.ScrollBar {
        id: scrollBar

        objectName: "pageScrollBar"
        policy: T.ScrollBar.AsNeeded
        padding: 2
        implicitWidth: 10
        visible: size < 1
        contentItem: Rectangle {
            implicitWidth: 6
            radius: 3
            color: DesignSystem.Colors.textSecondary
            opacity: scrollBar.active ? 0.6 : 0.3
        }
    }

    Column {
        id: column

        y: page.topPadding
        width: page.width
    }
}
