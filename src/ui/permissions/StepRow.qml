import QtQuick
import QtQuick.Layouts
import Sondrel

// One numbered step of the input-monitoring guide: the number on a round badge in the brand
// gradient, then the step's text, wrapping onto more lines rather than being cut.
RowLayout {
    id: row

    required property int number
    required property string text
    required property color startColor
    required property color endColor

    spacing: 12

    Item {
        objectName: "stepBadge"
        Layout.alignment: Qt.AlignTop
        implicitWidth: 24
        implicitHeight: 24

        GradientCircle {
            objectName: "stepBadgeFill"
            anchors.fill: parent
            startColor: row.startColor
            endColor: row.endColor
        }

        Text {
            objectName: "stepNumber"
            anchors.centerIn: parent
            text: row.number
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: "white"
        }
    }

    Text {
        objectName: "stepText"
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        text: row.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: DesignSystem.Colors.textPrimary
    }
}
