import QtQuick
import Sondrel

// Every design token on one sheet: the colours as swatches, the dimensions as bars, the shadows
// under cards and the animations by name.
Rectangle {
    id: sheet

    readonly property var colourNames: ["primary", "primaryLight", "primaryDark", "recording", "success", "warning",
        "backgroundPrimary", "backgroundSecondary", "backgroundDark", "backgroundGlass", "textPrimary",
        "textSecondary", "textOnDark", "glassBorder", "glassBackground", "glassShadow", "pillBackground",
        "pillBorder"]
    readonly property var dimensionNames: ["cornerRadiusSmall", "cornerRadiusMedium", "cornerRadiusLarge",
        "cornerRadiusPill", "spacingXS", "spacingS", "spacingM", "spacingL", "spacingXL", "spacingXXL",
        "cardPadding", "cardSpacing"]
    readonly property var shadowNames: ["subtle", "medium", "glow"]
    readonly property var animationNames: ["quick", "standard", "smooth", "spring", "springBouncy"]

    width: 760
    height: column.implicitHeight + 40
    color: DesignSystem.Colors.backgroundPrimary

    Column {
        id: column
        x: 20
        y: 20
        spacing: 16

        Flow {
            width: 720
            spacing: 10

            Repeater {
                model: sheet.colourNames

                Column {
                    id: swatchColumn
                    required property string modelData
                    spacing: 4

                    // A checkerboard under each swatch shows its opacity.
                    Item {
                        width: 110
                        height: 44

                        Grid {
                            columns: 11
                            Repeater {
                                model: 44
                                Rectangle {
                                    required property int index
                                    width: 10
                                    height: 11
                                    color: (index % 11 + Math.floor(index / 11)) % 2 ? "#bbbbbb" : "#ffffff"
                                }
                            }
                        }
                        Rectangle {
                            objectName: "swatch_" + swatchColumn.modelData
                            anchors.fill: parent
                            color: DesignSystem.Colors[swatchColumn.modelData]
                            border.color: DesignSystem.Colors.textSecondary
                            border.width: 1
                        }
                    }
                    Text {
                        width: 110
                        text: swatchColumn.modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        color: DesignSystem.Colors.textPrimary
                    }
                }
            }
        }

        Column {
            spacing: 4

            Repeater {
                model: sheet.dimensionNames

                Row {
                    id: dimensionRow
                    required property string modelData
                    spacing: 8

                    Text {
                        width: 140
                        text: dimensionRow.modelData
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: DesignSystem.Colors.textPrimary
                    }
                    Rectangle {
                        objectName: "dimension_" + dimensionRow.modelData
                        anchors.verticalCenter: parent.verticalCenter
                        width: DesignSystem.Dimensions[dimensionRow.modelData] * 4
                        height: 8
                        color: DesignSystem.Colors.primary
                    }
                    Text {
                        text: DesignSystem.Dimensions[dimensionRow.modelData]
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: DesignSystem.Colors.textSecondary
                    }
                }
            }
        }

        Row {
            spacing: 30
            leftPadding: 20
            topPadding: 10
            bottomPadding: 20

            Repeater {
                model: sheet.shadowNames

                RoundedSurface {
                    id: shadowCard
                    required property string modelData
                    readonly property shadowToken shadow: DesignSystem.Shadows[modelData]

                    objectName: "shadow_" + modelData
                    width: 140
                    height: 70
                    cornerRadius: DesignSystem.Dimensions.cornerRadiusLarge
                    fill: DesignSystem.Colors.backgroundSecondary
                    shadowColor: shadow.color
                    shadowRadius: shadow.radius
                    shadowX: shadow.x
                    shadowY: shadow.y

                    Text {
                        x: 12
                        y: 12
                        text: shadowCard.modelData
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: DesignSystem.Colors.textPrimary
                    }
                }
            }
        }

        Row {
            spacing: 16

            Repeater {
                model: sheet.animationNames

                Text {
                    required property string modelData
                    objectName: "animation_" + modelData
                    text: modelData + " " + DesignSystem.Animations[modelData].duration + " ms"
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: DesignSystem.Colors.textPrimary
                }
            }
        }
    }
}
