import QtQuick
import QtQuick.Templates as T
import Sondrel

// A modal panel over the whole settings window, centred in it, on a light dim that takes every click
// meant for the window. Escape closes it, like its own cancel; nothing else does, so its owner opens
// and closes it through `visible` and learns of Escape through `closed`.
T.Popup {
    id: sheet

    property color fill: SettingsAppearance.backgroundPrimary

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    padding: 0
    closePolicy: T.Popup.CloseOnEscape

    T.Overlay.modal: Rectangle {
        color: Color.opacity("black", 0.15)
    }

    background: Rectangle {
        objectName: "sheetBackground"
        radius: 10
        color: sheet.fill
        border.color: SettingsAppearance.fieldBorder
        border.width: 1
    }
}
