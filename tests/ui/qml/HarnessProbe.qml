import QtQuick

// A small view that shows whether the harness's pointer and keys arrive.
Rectangle {
    id: probe

    property int clicks: 0
    property bool hovered: area.containsMouse

    function warn() {
        console.warn("probe warning");
    }

    width: 240
    height: 120
    color: hovered ? "lightsteelblue" : "white"

    MouseArea {
        id: area
        objectName: "probeArea"
        x: 20
        y: 20
        width: 80
        height: 40
        hoverEnabled: true
        onClicked: probe.clicks += 1
    }

    TextInput {
        objectName: "probeInput"
        x: 120
        y: 20
        width: 100
        height: 24
        focus: true
    }
}
