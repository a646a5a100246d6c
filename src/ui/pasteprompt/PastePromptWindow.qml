pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Window
import Sondrel

// The paste prompt's window: the card of the latest showing, centred in a clear window that the user
// moves by dragging the card. Its controller sets the card, the window's size, place and flags.
Window {
    id: promptWindow

    property PastePromptViewModel card: null
    property Item cardItem: null
    // Where the card lies in the window; the controller keeps the window to this outline.
    readonly property rect cardBounds: cardItem ? Qt.rect(cardItem.x, cardItem.y, cardItem.width, cardItem.height)
                                                : Qt.rect(0, 0, 0, 0)

    color: "transparent"
    title: "Ready to Paste"

    MouseArea {
        objectName: "dragArea"
        anchors.fill: parent
        onPressed: promptWindow.startSystemMove()
    }

    // Each showing gets a fresh card view, so nothing of the previous card's view carries over.
    Repeater {
        model: promptWindow.card ? [promptWindow.card] : []
        onItemAdded: (index, item) => promptWindow.cardItem = item

        PastePromptView {
            required property PastePromptViewModel modelData

            anchors.centerIn: parent
            viewModel: modelData
        }
    }
}
