import QtQuick
import Sondrel

// A popover row with a secondary symbol and no selection, such as Settings, History and Quit.
NativeMenuRow {
    isSelected: false
}
