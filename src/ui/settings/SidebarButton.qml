import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// A row of the settings sidebar: the page's symbol and title on a rounded highlight, tinted while
// it is the selected page, gray while the pointer is over another page's row.
Item {
    id: row

    required property string icon
    required property string title
    required property bool isSelected
    readonly property bool isHovering: button.hovered

    signal clicked

    implicitWidth: 200
    implicitHeight: button.implicitHeight

    T.AbstractButton {
        id: button

        objectName: "sidebarRowButton"
        anchors.fill: parent
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        // 12 inside the highlight, which stands 8 in from the sidebar's sides.
        leftPadding: 20
        rightPadding: 20
        topPadding: 8
        bottomPadding: 8
        hoverEnabled: true
        focusPolicy: Qt.NoFocus
        onClicked: row.clicked()

        // The highlight stands 8 in from both sides of the sidebar. The selected page's tint moves with
        // the page switch; the gray under the pointer comes and goes at once.
        background: Item {
            Rectangle {
                objectName: "sidebarHover"
                x: 8
                width: parent.width - 16
                height: parent.height
                radius: 8
                color: Color.opacity(SettingsAppearance.gray, 0.1)
                visible: row.isHovering && !row.isSelected
            }
            Rectangle {
                objectName: "sidebarSelection"
                x: 8
                width: parent.width - 16
                height: parent.height
                radius: 8
                color: Color.opacity(DesignSystem.Colors.primary, 0.1)
                opacity: row.isSelected ? 1 : 0

                Behavior on opacity {
                    NumberAnimation {
                        duration: DesignSystem.Animations.standard.duration
                        easing: DesignSystem.Animations.standard.easing
                    }
                }
            }
        }

        contentItem: RowLayout {
            spacing: 10

            Item {
                implicitWidth: 20
                implicitHeight: 14

                SymbolIcon {
                    objectName: "sidebarIcon"
                    anchors.centerIn: parent
                    name: row.icon
                    size: 14
                    color: row.isSelected ? DesignSystem.Colors.primary : SettingsAppearance.textSecondary
                }
            }
            Text {
                objectName: "sidebarTitle"
                text: row.title
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: row.isSelected ? Font.DemiBold : Font.Normal
                color: row.isSelected ? SettingsAppearance.textPrimary : SettingsAppearance.textSecondary
            }
            Item {
                Layout.fillWidth: true
            }
        }
    }
}
