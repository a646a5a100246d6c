import QtQuick
import QtQuick.Templates as T
import Sondrel

// A context menu in the desktop's look: a white rounded panel of rows, opened at the pointer.
T.Menu {
    id: menu

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 5
    margins: 8
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    contentItem: ListView {
        implicitWidth: 160
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: false
        clip: true
    }

    background: PopupSurface {
        implicitWidth: 160
        radius: 6
    }
}
