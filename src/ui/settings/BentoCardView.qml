import QtQuick
import QtQuick.Layouts
import Sondrel

// The titled white card of which every settings page is built: a symbol in the card's own colour
// and the title, then whatever the page puts in it, stacked 12 apart and aligned to the leading
// edge. While the pointer is over it the shadow deepens and the card grows by one percent, without
// moving its neighbours. As wide as the page lays it out (Layout.fillWidth), as tall as its content.
Item {
    id: card

    property string title
    property string icon
    property color iconColor: DesignSystem.Colors.primary
    // The card's content: each child is one row of the column under the title.
    default property alias content: column.data
    readonly property bool isHovering: hover.hovered
    readonly property real padding: DesignSystem.Dimensions.cardPadding

    implicitWidth: column.implicitWidth + 2 * padding
    implicitHeight: column.implicitHeight + 2 * padding
    scale: isHovering ? 1.01 : 1

    Behavior on scale {
        NumberAnimation {
            duration: DesignSystem.Animations.standard.duration
            easing: DesignSystem.Animations.standard.easing
        }
    }

    HoverHandler {
        id: hover
    }

    RoundedSurface {
        objectName: "cardSurface"
        anchors.fill: parent
        cornerRadius: DesignSystem.Dimensions.cornerRadiusLarge
        fill: SettingsAppearance.white
        shadowColor: card.isHovering ? Color.opacity("black", 0.08) : Color.opacity("black", 0.04)
        shadowRadius: card.isHovering ? 16 : 8
        shadowY: card.isHovering ? 4 : 2

        Behavior on shadowColor {
            ColorAnimation {
                duration: DesignSystem.Animations.standard.duration
                easing: DesignSystem.Animations.standard.easing
            }
        }
        Behavior on shadowRadius {
            NumberAnimation {
                duration: DesignSystem.Animations.standard.duration
                easing: DesignSystem.Animations.standard.easing
            }
        }
        Behavior on shadowY {
            NumberAnimation {
                duration: DesignSystem.Animations.standard.duration
                easing: DesignSystem.Animations.standard.easing
            }
        }
    }

    ColumnLayout {
        id: column

        objectName: "cardColumn"
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: 12

        RowLayout {
            objectName: "cardHeader"
            Layout.fillWidth: true
            spacing: 8

            SymbolIcon {
                objectName: "cardIcon"
                name: card.icon
                size: 14
                color: card.iconColor
            }
            Text {
                objectName: "cardTitle"
                text: card.title
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: SettingsAppearance.textPrimary
            }
            Item {
                Layout.fillWidth: true
            }
        }
    }
}
