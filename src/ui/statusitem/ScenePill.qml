import QtQuick
import QtQuick.Shapes
import Sondrel

// A scene chip whose selected look runs from indigo at the top-leading corner to violet at the
// bottom-trailing one.
SceneChip {
    id: pill

    brandGradient: LinearGradient {
        x1: 0
        y1: 0
        x2: pill.width
        y2: pill.height

        GradientStop {
            position: 0
            color: Color.hex("6366f1")
        }
        GradientStop {
            position: 1
            color: Color.hex("8b5cf6")
        }
    }
}
