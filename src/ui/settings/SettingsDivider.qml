import QtQuick
import QtQuick.Layouts
import Sondrel

// A hairline across its row, between the rows of a card.
Rectangle {
    Layout.fillWidth: true
    implicitHeight: 1
    color: SettingsAppearance.separator
}
