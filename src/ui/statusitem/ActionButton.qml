import QtQuick
import Sondrel

// The same button as QuickActionButton, under the other name the record-button popover uses.
QuickActionButton {}
