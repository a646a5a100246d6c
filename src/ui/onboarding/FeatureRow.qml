import QtQuick
import QtQuick.Layouts
import Sondrel

// A card that presents one feature: a symbol on a tinted tile, a title and a short description.
Rectangle {
    id: row

    required property string icon
    required property string title
    required property string description

    implicitHeight: content.implicitHeight + 24
    color: DesignSystem.Colors.backgroundSecondary
    radius: 12

    RowLayout {
        id: content

        x: 12
        y: 12
        width: row.width - 24
        spacing: 16

        OnboardingIconTile {
            objectName: "featureTile"
            icon: row.icon
            tint: DesignSystem.Colors.primary
        }

        Column {
            Layout.fillWidth: true
            spacing: 4

            Text {
                objectName: "featureTitle"
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: DesignSystem.Colors.textPrimary
            }
            Text {
                objectName: "featureDescription"
                width: parent.width
                text: row.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: DesignSystem.Colors.textSecondary
            }
        }
    }
}
