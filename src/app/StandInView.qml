import QtQuick

// What a window shows until its own view exists: the window's name.
Item {
    id: root

    required property string title

    implicitWidth: 320
    implicitHeight: 200

    SystemPalette {
        id: systemPalette
    }

    Text {
        objectName: "standInTitle"
        anchors.centerIn: parent
        text: root.title
        textFormat: Text.PlainText
        font.pixelSize: 20
        color: systemPalette.windowText
    }
}
