import QtQuick
import QtQuick.Layouts
import Sondrel

// A line of the boost legend: the level as dots in a 60-wide column, then what it means.
RowLayout {
    id: row

    required property int level
    required property string description

    spacing: 8

    Item {
        implicitWidth: 60
        implicitHeight: dots.implicitHeight

        BoostDots {
            id: dots

            objectName: "boostInfoDots"
            filled: row.level
            dotSize: 8
        }
    }
    Text {
        objectName: "boostInfoDescription"
        text: row.description
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: SettingsAppearance.textSecondary
    }
}
