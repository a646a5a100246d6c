import QtQuick
import Sondrel

// The title of a scrolling step page: 24 bold, centred.
Text {
    objectName: "stepTitle"
    horizontalAlignment: Text.AlignHCenter
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: 24
    font.weight: Font.Bold
    color: DesignSystem.Colors.textPrimary
}
