import QtQuick
import QtQuick.Layouts
import Sondrel

// One row of the history list: the scene as a tag, the record's age, and two lines of its processed
// text. The selected row is drawn on the accent colour.
Item {
    id: row

    required property string sceneName
    required property string relativeDate
    required property string processedText
    required property bool isSelected
    required property HistoryColors colors

    implicitHeight: content.implicitHeight + 8

    Rectangle {
        objectName: "rowHighlight"
        x: 6
        width: row.width - 12
        height: row.height
        radius: 5
        color: row.isSelected ? row.colors.accent : "transparent"
    }

    ColumnLayout {
        id: content

        x: 14
        y: 4
        width: row.width - 28
        spacing: 4

        RowLayout {
            Layout.fillWidth: true

            Text {
                objectName: "sceneTag"
                // A long scene name ends in an ellipsis before the date.
                Layout.fillWidth: true
                Layout.maximumWidth: Math.ceil(implicitWidth)
                elide: Text.ElideRight
                leftPadding: 6
                rightPadding: 6
                topPadding: 2
                bottomPadding: 2
                text: row.sceneName
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: row.isSelected ? row.colors.selectedText : row.colors.primary

                Rectangle {
                    z: -1
                    anchors.fill: parent
                    radius: 4
                    antialiasing: true
                    color: Color.opacity(row.colors.accent, 0.2)
                }
            }
            Item {
                Layout.fillWidth: true
            }
            Text {
                objectName: "relativeDate"
                text: row.relativeDate
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: row.isSelected ? row.colors.selectedText : row.colors.secondary
            }
        }

        Text {
            objectName: "processedText"
            Layout.fillWidth: true
            text: row.processedText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 13
            color: row.isSelected ? row.colors.selectedText : row.colors.primary
        }
    }
}
