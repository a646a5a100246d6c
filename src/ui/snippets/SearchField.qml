import QtQuick
import QtQuick.Layouts
import Sondrel

// A page's search field: the magnifying glass and a plain field, padded 8 on a light gray with
// corners of 8. `searchEdited` reports what the user typed; `text` follows the owner.
Rectangle {
    id: search

    property string text
    property string placeholderText

    signal searchEdited(string text)

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 16
    radius: 8
    color: Color.opacity(SettingsAppearance.gray, 0.1)

    RowLayout {
        id: row

        x: 8
        y: 8
        width: search.width - 16
        spacing: 8

        SymbolIcon {
            objectName: "searchSymbol"
            name: "magnifyingglass"
            color: SettingsAppearance.textSecondary
        }
        PlainTextField {
            objectName: "searchField"
            Layout.fillWidth: true
            text: search.text
            placeholderText: search.placeholderText
            onTextEdited: search.searchEdited(text)
        }
    }
}
