import QtQuick
import QtQuick.Templates as T
import Sondrel

// A full-width button of the input-monitoring guide, 44 high with 12-point corners: its label (a
// symbol or a spinner, then the text) centred on a fill that runs from `startColor` on the leading
// edge to `endColor` on the trailing one.
T.AbstractButton {
    id: button

    property string symbol
    property bool showsSpinner: false
    property color textColor: "white"
    property color startColor
    property color endColor: startColor

    focusPolicy: Qt.NoFocus
    implicitWidth: label.implicitWidth
    implicitHeight: 44

    background: Rectangle {
        objectName: "buttonFill"
        radius: 12
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: button.startColor
            }
            GradientStop {
                position: 1
                color: button.endColor
            }
        }
    }

    // A child rather than the content item: the content item is stretched to the button's width,
    // and the label stays centred in it.
    Row {
        id: label

        objectName: "buttonLabel"
        anchors.centerIn: parent
        spacing: 4

        LoadingSpinner {
            objectName: "buttonSpinner"
            anchors.verticalCenter: parent.verticalCenter
            visible: button.showsSpinner
            implicitWidth: 14
            implicitHeight: 14
            color: button.textColor
        }
        SymbolIcon {
            objectName: "buttonSymbol"
            anchors.verticalCenter: parent.verticalCenter
            visible: button.symbol !== ""
            name: button.symbol
            color: button.textColor
        }
        Text {
            objectName: "buttonText"
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: button.textColor
        }
    }
}
