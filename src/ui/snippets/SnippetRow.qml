import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// A snippet of the page's list: its trigger, its category badge and how often it was used, over the
// first two lines of its expansion. While the pointer is over the row it is tinted and shows the
// edit and delete buttons; delete asks nothing.
Item {
    id: row

    required property string trigger
    required property string expansion
    required property string category
    required property bool showsCategory
    required property string useCountText
    readonly property bool isHovering: hover.hovered

    signal editRequested
    signal deleteRequested

    implicitWidth: content.implicitWidth + 8
    implicitHeight: content.implicitHeight + 16

    HoverHandler {
        id: hover
    }

    Rectangle {
        objectName: "rowBackground"
        anchors.fill: parent
        radius: 8
        color: row.isHovering ? Color.opacity(SettingsAppearance.gray, 0.05) : "transparent"
    }

    RowLayout {
        id: content

        x: 4
        y: 8
        width: row.width - 8
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Text {
                    objectName: "triggerText"
                    // Its own width (whole pixels: the layout's pixel snapping must not cut a trigger
                    // that fits), shortened only when the row has no more room for its buttons.
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    Layout.minimumWidth: Math.min(Math.ceil(implicitWidth), 40)
                    text: row.trigger
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: DesignSystem.Colors.primary
                }
                Rectangle {
                    objectName: "categoryBadge"
                    visible: row.showsCategory
                    // A long category ends in an ellipsis.
                    implicitWidth: Math.min(Math.ceil(categoryText.implicitWidth), 120) + 12
                    implicitHeight: categoryText.implicitHeight + 4
                    radius: 4
                    color: Color.opacity(SettingsAppearance.gray, 0.2)

                    Text {
                        id: categoryText

                        objectName: "categoryText"
                        anchors.centerIn: parent
                        width: Math.min(Math.ceil(implicitWidth), parent.width - 12)
                        elide: Text.ElideRight
                        text: row.category
                        textFormat: Text.PlainText
                        font.pixelSize: SettingsAppearance.captionSize
                        color: SettingsAppearance.textPrimary
                    }
                }
                Text {
                    objectName: "useCountText"
                    text: row.useCountText
                    textFormat: Text.PlainText
                    font.pixelSize: SettingsAppearance.captionSize
                    color: SettingsAppearance.textSecondary
                }
                Item {
                    Layout.fillWidth: true
                }
            }
            Text {
                objectName: "expansionText"
                Layout.fillWidth: true
                text: row.expansion
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 12
                color: SettingsAppearance.textSecondary
            }
        }

        RowLayout {
            objectName: "rowButtons"
            visible: row.isHovering
            spacing: 8

            T.AbstractButton {
                objectName: "editButton"
                implicitWidth: 12
                implicitHeight: 12
                focusPolicy: Qt.NoFocus
                contentItem: SymbolIcon {
                    name: "pencil"
                    size: 12
                    color: DesignSystem.Colors.primary
                }
                onClicked: row.editRequested()
            }
            T.AbstractButton {
                objectName: "deleteButton"
                implicitWidth: 12
                implicitHeight: 12
                focusPolicy: Qt.NoFocus
                contentItem: SymbolIcon {
                    name: "trash"
                    size: 12
                    color: DesignSystem.Colors.recording
                }
                onClicked: row.deleteRequested()
            }
        }
    }
}
