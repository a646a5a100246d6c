import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// A card for one permission: a tile in green while it is granted and in orange while not, the title
// and description, and a check mark, or while not granted a Grant button that calls `request`.
Rectangle {
    id: row

    required property string icon
    required property string title
    required property string description
    required property bool isGranted

    signal request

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
            objectName: "permissionTile"
            icon: row.icon
            tint: row.isGranted ? DesignSystem.Colors.success : DesignSystem.Colors.warning
        }

        Column {
            Layout.fillWidth: true
            spacing: 4

            Text {
                objectName: "permissionTitle"
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: DesignSystem.Colors.textPrimary
            }
            Text {
                objectName: "permissionDescription"
                width: parent.width
                text: row.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: DesignSystem.Colors.textSecondary
            }
        }

        SymbolIcon {
            objectName: "grantedMark"
            visible: row.isGranted
            name: "checkmark.circle.fill"
            size: 20
            color: DesignSystem.Colors.success
        }

        T.AbstractButton {
            objectName: "grantButton"
            visible: !row.isGranted
            focusPolicy: Qt.NoFocus
            leftPadding: 12
            rightPadding: 12
            topPadding: 6
            bottomPadding: 6
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            contentItem: Text {
                text: "Grant"
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Medium
                color: "white"
            }
            background: Rectangle {
                radius: 6
                color: DesignSystem.Colors.primary
            }
            onClicked: row.request()
        }
    }
}
