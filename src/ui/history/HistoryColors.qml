import QtQuick
import Sondrel

// The desktop's own colours that the history window draws with: it uses none of the design tokens.
QtObject {
    readonly property SystemPalette palette: SystemPalette {
        colorGroup: SystemPalette.Active
    }
    readonly property color primary: palette.windowText
    readonly property color secondary: Color.opacity(palette.windowText, 0.5)
    readonly property color placeholder: Color.opacity(palette.windowText, 0.25)
    readonly property color separator: Color.opacity(palette.windowText, 0.1)
    readonly property color accent: palette.highlight
    // Texts on a selected row, as the desktop draws them on its accent colour.
    readonly property color selectedText: "white"
    readonly property color window: palette.window
    readonly property color content: palette.base
}
