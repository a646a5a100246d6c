import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// One application of the scene: its icon (or a generic symbol), its name, and a button that removes
// it, red while the pointer is over the tag.
Rectangle {
    id: tag

    required property string bundleId
    required property string name
    required property string iconSource
    readonly property bool isHovering: hover.hovered

    signal remove

    // Never wider than the flow it stands in: a long name ends in an ellipsis before the remove button.
    implicitWidth: Math.min(row.implicitWidth + 20, parent ? parent.width : Infinity)
    implicitHeight: row.implicitHeight + 12
    radius: 16
    color: Color.opacity(SettingsAppearance.gray, 0.1)

    HoverHandler {
        id: hover
    }

    RowLayout {
        id: row

        x: 10
        width: tag.width - 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        // The icon's place is the same whether the application has an icon or the generic symbol
        // stands in, so that tags of both kinds are equally high.
        Item {
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16

            ApplicationIcon {
                objectName: "tagIcon"
                anchors.fill: parent
                visible: tag.iconSource.length > 0
                source: tag.iconSource
            }
            SymbolIcon {
                objectName: "tagSymbol"
                anchors.centerIn: parent
                visible: tag.iconSource.length === 0
                name: "app.fill"
                size: 12
                color: SettingsAppearance.textSecondary
            }
        }
        Text {
            objectName: "tagName"
            Layout.fillWidth: true
            Layout.maximumWidth: Math.ceil(implicitWidth)
            elide: Text.ElideRight
            text: tag.name
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: SettingsAppearance.textPrimary
        }
        T.AbstractButton {
            objectName: "tagRemoveButton"
            implicitWidth: 12
            implicitHeight: 12
            focusPolicy: Qt.NoFocus
            onClicked: tag.remove()

            contentItem: SymbolIcon {
                name: "xmark.circle.fill"
                size: 12
                color: tag.isHovering ? DesignSystem.Colors.recording : SettingsAppearance.textSecondary
            }
        }
    }
}
