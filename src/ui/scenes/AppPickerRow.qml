import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// One running application in the picker: icon, name and id; a plus appears and the row greys while
// the pointer is over it. A click chooses the application.
T.AbstractButton {
    id: row

    required property string bundleId
    required property string name
    required property string iconSource
    readonly property bool isHovering: hovered

    signal chosen(string bundleId)

    implicitWidth: 300
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    leftPadding: 16
    rightPadding: 16
    topPadding: 10
    bottomPadding: 10
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    onClicked: row.chosen(row.bundleId)

    contentItem: RowLayout {
        spacing: 12

        Item {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32

            ApplicationIcon {
                objectName: "rowIcon"
                anchors.fill: parent
                visible: row.iconSource.length > 0
                source: row.iconSource
            }
            SymbolIcon {
                objectName: "rowSymbol"
                anchors.centerIn: parent
                visible: row.iconSource.length === 0
                name: "app.fill"
                size: SettingsAppearance.title2Size
                color: SettingsAppearance.textSecondary
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                objectName: "rowName"
                Layout.fillWidth: true
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: Font.Medium
                color: SettingsAppearance.textPrimary
            }
            Text {
                objectName: "rowBundleId"
                Layout.fillWidth: true
                text: row.bundleId
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 10
                color: SettingsAppearance.textSecondary
            }
        }
        SymbolIcon {
            objectName: "rowPlus"
            name: "plus.circle"
            size: 13
            color: DesignSystem.Colors.primary
            opacity: row.isHovering ? 1 : 0
        }
    }

    background: Rectangle {
        objectName: "rowBackground"
        color: row.isHovering ? Color.opacity(SettingsAppearance.gray, 0.1) : "transparent"
    }
}
