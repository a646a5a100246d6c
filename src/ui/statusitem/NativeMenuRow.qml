import QtQuick
import Sondrel

// One row of the popover: a symbol, a title and, at the trailing end, either a shortcut hint or a
// checkmark for a selected row. The highlight stands 6 in from the row's sides. The row keeps no
// state: whoever places it tracks the pointer (pointerEntered, pointerExited) and says whether it is
// hovered; a click anywhere on the highlight's area runs `action`.
Item {
    id: row

    required property string icon
    property alias iconColor: look.iconColor
    required property string title
    // A key-equivalent hint such as "⌘ ,"; empty for none.
    property string shortcut
    property bool isSelected: false
    property bool isHovered: false
    readonly property color selectionTint: look.selectionTint

    signal action
    signal pointerEntered
    signal pointerExited

    implicitWidth: 260
    implicitHeight: content.height + 12

    MenuRowLook {
        id: look

        isSelected: row.isSelected
        isHovered: row.isHovered
        hasShortcut: row.shortcut.length > 0
    }

    HoverHandler {
        onHoveredChanged: hovered ? row.pointerEntered() : row.pointerExited()
    }

    Rectangle {
        objectName: "rowHighlight"
        x: 6
        width: row.width - 12
        height: row.height
        radius: 4
        color: look.highlightColor

        TapHandler {
            onTapped: row.action()
        }

        Item {
            id: content

            x: 14
            y: 6
            width: parent.width - 28
            // The font's own line height, so that a title drawn with a fallback font of taller lines
            // (Chinese, say) leaves the row as high as the others.
            height: Math.max(Math.ceil(titleMetrics.height), symbolFrame.height)

            FontMetrics {
                id: titleMetrics

                font: title.font
            }

            Item {
                id: symbolFrame

                objectName: "rowSymbolFrame"
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 13

                SymbolIcon {
                    objectName: "rowSymbol"
                    anchors.centerIn: parent
                    name: row.icon
                    size: 13
                    color: look.symbolColor
                }
            }

            Text {
                id: title

                objectName: "rowTitle"
                anchors.verticalCenter: parent.verticalCenter
                x: symbolFrame.width + 10
                // A long title ends in an ellipsis before the trailing hint or checkmark.
                width: Math.min(implicitWidth, content.width - x - 10 - (trailing.visible ? trailing.width + 10 : 0))
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                color: look.titleColor
            }

            Item {
                id: trailing

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: hint.visible ? hint.implicitWidth : checkmark.width
                height: Math.max(hint.implicitHeight, checkmark.height)
                visible: look.showsCheckmark || row.shortcut.length > 0

                SymbolIcon {
                    id: checkmark

                    objectName: "rowCheckmark"
                    anchors.centerIn: parent
                    visible: look.showsCheckmark
                    name: "checkmark"
                    size: 12
                    color: look.checkmarkColor
                }

                Text {
                    id: hint

                    objectName: "rowShortcut"
                    anchors.centerIn: parent
                    visible: row.shortcut.length > 0
                    text: row.shortcut
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: look.shortcutColor
                }
            }
        }
    }
}
