pragma ComponentBehavior: Bound

import QtQuick
import Sondrel

// A boost as five round dots: the first `filled` in the success colour, the rest gray.
Row {
    id: dots

    required property int filled
    property real dotSize: 6

    spacing: 2

    Repeater {
        model: 5

        Rectangle {
            required property int index

            objectName: index < dots.filled ? "filledDot" : "emptyDot"
            width: dots.dotSize
            height: dots.dotSize
            radius: dots.dotSize / 2
            color: index < dots.filled ? DesignSystem.Colors.success : Color.opacity(SettingsAppearance.gray, 0.3)
        }
    }
}
