import QtQuick
import Sondrel

// Every symbol name the views use, each drawn above its name.
Rectangle {
    id: sheet

    required property var names

    width: 8 * 112 + 20
    height: grid.implicitHeight + 20
    color: DesignSystem.Colors.backgroundPrimary

    Grid {
        id: grid
        x: 10
        y: 10
        columns: 8

        Repeater {
            model: sheet.names

            Column {
                id: cell
                required property string modelData
                width: 112
                height: 56
                spacing: 4

                SymbolIcon {
                    objectName: "symbol_" + cell.modelData
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: cell.modelData
                    size: 24
                    color: DesignSystem.Colors.primary
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: cell.modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    font.pixelSize: 10
                    color: DesignSystem.Colors.textPrimary
                }
            }
        }
    }
}
