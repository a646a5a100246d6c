import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// A term of the list: the term, its category key on a badge of the category's colour, its boost as
// dots, and its synonyms below. While the pointer is over the row, an edit and a delete button show.
Item {
    id: row

    required property string term
    required property bool hasCategory
    required property string category
    required property color categoryColor
    required property int filledDots
    required property string synonymsText
    readonly property bool isHovering: hover.hovered

    signal edit
    signal remove

    implicitHeight: layout.implicitHeight + 16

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
        id: layout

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
                    objectName: "termText"
                    // Its own width, shortened only when the row has no more room for its buttons.
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    Layout.minimumWidth: Math.min(Math.ceil(implicitWidth), 40)
                    text: row.term
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: SettingsAppearance.textPrimary
                }
                Rectangle {
                    objectName: "categoryBadge"
                    visible: row.hasCategory
                    // A long category ends in an ellipsis.
                    implicitWidth: Math.min(Math.ceil(categoryText.implicitWidth), 120) + 12
                    implicitHeight: categoryText.implicitHeight + 4
                    radius: 4
                    color: Color.opacity(row.categoryColor, 0.2)

                    Text {
                        id: categoryText

                        objectName: "categoryText"
                        anchors.centerIn: parent
                        width: Math.min(Math.ceil(implicitWidth), parent.width - 12)
                        elide: Text.ElideRight
                        text: row.category
                        textFormat: Text.PlainText
                        font.pixelSize: SettingsAppearance.captionSize
                        font.weight: Font.Medium
                        color: row.categoryColor
                    }
                }
                BoostDots {
                    objectName: "boostDots"
                    filled: row.filledDots
                }
                Item {
                    Layout.fillWidth: true
                }
            }
            Text {
                objectName: "synonymsText"
                Layout.fillWidth: true
                visible: row.synonymsText.length > 0
                text: row.synonymsText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: SettingsAppearance.textSecondary
            }
        }

        RowLayout {
            objectName: "rowActions"
            visible: row.isHovering
            spacing: 8

            T.AbstractButton {
                objectName: "editButton"
                focusPolicy: Qt.NoFocus
                implicitWidth: 16
                implicitHeight: 16
                onClicked: row.edit()

                contentItem: SymbolIcon {
                    name: "pencil"
                    size: 12
                    color: DesignSystem.Colors.primary
                }
            }
            T.AbstractButton {
                objectName: "deleteButton"
                focusPolicy: Qt.NoFocus
                implicitWidth: 16
                implicitHeight: 16
                onClicked: row.remove()

                contentItem: SymbolIcon {
                    name: "trash"
                    size: 12
                    color: DesignSystem.Colors.recording
                }
            }
        }
    }
}
