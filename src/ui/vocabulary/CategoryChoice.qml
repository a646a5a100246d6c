import QtQuick
import QtQuick.Templates as T
import Sondrel

// A category of a vocabulary sheet's grid: its label, centred across its column, white on the primary
// colour while chosen, else on a light gray.
T.AbstractButton {
    id: choice

    required property string label
    required property bool isSelected

    focusPolicy: Qt.NoFocus
    topPadding: 8
    bottomPadding: 8
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: Text {
        objectName: "categoryChoiceLabel"
        text: choice.label
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 12
        color: choice.isSelected ? SettingsAppearance.white : SettingsAppearance.textPrimary
    }
    background: Rectangle {
        objectName: "categoryChoiceBackground"
        radius: 8
        color: choice.isSelected ? DesignSystem.Colors.primary : Color.opacity(SettingsAppearance.gray, 0.1)
    }
}
