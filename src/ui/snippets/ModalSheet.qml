import QtQuick
import QtQuick.Templates as T
import Sondrel

// Shows a sheet over the middle of its window while `model` holds the sheet's model: the view at
// `sheetSource`, made anew with that model each time; the window behind is dimmed and takes no input
// meanwhile. The sheet is closed only by its owner clearing `model`; Escape reports `escapePressed`
// so that the owner can treat it as Cancel.
T.Popup {
    id: host

    property QtObject model: null
    property url sheetSource
    readonly property bool shown: model !== null

    signal escapePressed

    // The sheet gets its model once, as it is made, so that it never sees the model cleared.
    onModelChanged: {
        if (model)
            sheetLoader.setSource(sheetSource, {
                "model": model
            });
        else
            sheetLoader.source = "";
    }

    parent: T.Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: sheetLoader.implicitWidth
    height: sheetLoader.implicitHeight
    padding: 0
    modal: true
    dim: true
    focus: true
    closePolicy: T.Popup.NoAutoClose
    visible: shown

    T.Overlay.modal: Rectangle {
        color: Color.opacity("black", 0.2)
    }

    Loader {
        id: sheetLoader

        objectName: "sheetLoader"
        anchors.fill: parent
        focus: true

        Keys.onEscapePressed: host.escapePressed()
    }
}
