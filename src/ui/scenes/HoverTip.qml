import QtQuick
import QtQuick.Templates as T
import Sondrel

// A tooltip under the pointer's item, shown after the pointer rests on it.
T.ToolTip {
    id: tip

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    x: (parent ? parent.width - width : 0) / 2
    y: parent ? parent.height + 4 : 0
    delay: 600
    padding: 6
    margins: 8
    closePolicy: T.Popup.NoAutoClose

    contentItem: Text {
        objectName: "hoverTipText"
        text: tip.text
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: SettingsAppearance.textPrimary
    }
    background: PopupSurface {
        radius: 4
    }
}
