pragma ComponentBehavior: Bound

import QtQuick
import Sondrel

// The tray popover of the clipboard-only edition, 280 wide and as tall as its content: the record
// card, the scenes as pills, the Settings and History tiles, the banner to the edition that pastes
// by itself, and a footer with today's count and Quit. The host builds it anew at every opening over
// a new MenuBarPopoverAppStoreModel.
RoundedSurface {
    id: popover

    required property MenuBarPopoverAppStoreModel model
    // The scale of the ring around the record button, swinging between 1 and 1.4.
    property real pulseScale: 1

    readonly property bool isRecording: model.isRecording
    readonly property color indigo: Color.hex("6366f1")
    readonly property color violet: Color.hex("8b5cf6")
    readonly property color red: Color.hex("ef4444")
    readonly property color lightRed: Color.hex("f87171")
    readonly property color amber: Color.hex("f59e0b")
    readonly property color green: Color.hex("22c55e")

    objectName: "menuBarPopoverAppStore"
    width: 280
    height: layout.height
    cornerRadius: 14
    backdrop: VisualEffectBlur {
        objectName: "popoverBackdrop"
        anchors.fill: parent
        radius: popover.cornerRadius
        material: VisualEffectBlur.HudWindow
        blendingMode: VisualEffectBlur.BehindWindow
    }
    fill: Color.opacity(DesignSystem.Colors.backgroundPrimary, 0.5)
    borderColor: Color.opacity(DesignSystem.Colors.textPrimary, 0.08)
    borderWidth: 1

    // The ring shows only while a recording runs, so it swings only then.
    SequentialAnimation {
        objectName: "pulse"
        running: popover.isRecording
        loops: Animation.Infinite

        NumberAnimation {
            target: popover
            property: "pulseScale"
            from: 1
            to: 1.4
            duration: popover.model.pulseAnimation.duration
            easing: popover.model.pulseAnimation.easing
        }
        NumberAnimation {
            target: popover
            property: "pulseScale"
            from: 1.4
            to: 1
            duration: popover.model.pulseAnimation.duration
            easing: popover.model.pulseAnimation.easing
        }
    }

    Column {
        id: layout

        width: popover.width

        Column {
            objectName: "popoverContent"
            width: parent.width
            padding: 16
            spacing: 16

            Item {
                id: recordCard

                objectName: "recordCard"
                width: parent.width - 32
                height: recordButton.height + 28

                Rectangle {
                    objectName: "recordCardBackground"
                    anchors.fill: parent
                    radius: 12
                    color: popover.isRecording ? Color.opacity(popover.red, 0.08)
                                               : Color.opacity(DesignSystem.Colors.textPrimary, 0.04)
                    border.width: 1
                    border.color: popover.isRecording ? Color.opacity(popover.red, 0.2) : "transparent"
                }

                // The ring is 52 across while it shows and widens the button to it.
                Item {
                    id: recordButton

                    objectName: "recordButton"
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: popover.isRecording ? 52 : 44
                    height: width

                    // The stroke is centred on the 52-point circle, half of it outside. The ring
                    // grows by its size rather than by a scale, which would cost it its smooth edge.
                    Rectangle {
                        objectName: "pulseRing"
                        anchors.centerIn: parent
                        visible: popover.isRecording
                        width: (52 + 2) * popover.pulseScale
                        height: width
                        radius: width / 2
                        color: "transparent"
                        border.width: 2 * popover.pulseScale
                        border.color: Color.opacity(popover.red, 0.3)
                        opacity: 2 - popover.pulseScale
                    }

                    RoundedSurface {
                        objectName: "recordCircle"
                        anchors.centerIn: parent
                        width: 44
                        height: 44
                        cornerRadius: 22
                        shadowColor: popover.isRecording ? Color.opacity(popover.red, 0.4)
                                                         : Color.opacity(popover.indigo, 0.3)
                        shadowRadius: 8
                        shadowY: 2
                        // Painted, so that the gradient runs from the top-leading to the
                        // bottom-trailing corner and the edge is smooth on every renderer.
                        backdrop: Canvas {
                            id: circleFill

                            readonly property color startColor: popover.isRecording ? popover.red : popover.indigo
                            readonly property color endColor: popover.isRecording ? popover.lightRed : popover.violet

                            objectName: "recordCircleFill"
                            anchors.fill: parent
                            onStartColorChanged: requestPaint()
                            onEndColorChanged: requestPaint()
                            onPaint: {
                                const context = getContext("2d");
                                context.reset();
                                const fill = context.createLinearGradient(0, 0, width, height);
                                fill.addColorStop(0, startColor);
                                fill.addColorStop(1, endColor);
                                context.fillStyle = fill;
                                context.beginPath();
                                context.arc(width / 2, height / 2, width / 2, 0, 2 * Math.PI);
                                context.fill();
                            }
                        }
                    }

                    SymbolIcon {
                        objectName: "recordSymbol"
                        anchors.centerIn: parent
                        name: popover.model.recordSymbol
                        size: 18
                        color: "white"
                    }
                }

                Column {
                    id: recordTexts

                    anchors.left: recordButton.right
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: (levelBars.visible ? levelBars.x - 14 : parent.width - 14) - x
                    spacing: 4

                    Text {
                        objectName: "recordTitle"
                        width: Math.min(implicitWidth, recordTexts.width)
                        text: popover.model.recordTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: DesignSystem.Colors.textPrimary
                    }

                    Text {
                        objectName: "recordSubtitle"
                        width: Math.min(implicitWidth, recordTexts.width)
                        text: popover.model.recordSubtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        color: DesignSystem.Colors.textSecondary
                    }
                }

                // A fresh set of bars for each recording, at the trailing end.
                Item {
                    id: levelBars

                    objectName: "levelBarsFrame"
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    visible: popover.isRecording

                    Repeater {
                        model: popover.isRecording ? 1 : 0

                        AudioLevelBars {
                            objectName: "levelBars"
                            anchors.centerIn: parent
                            level: popover.model.audioLevel
                        }
                    }
                }

                TapHandler {
                    objectName: "recordCardTap"
                    onTapped: popover.model.tapRecordCard()
                }
            }

            Column {
                objectName: "sceneSelector"
                width: parent.width - 32
                spacing: 8

                Text {
                    objectName: "sceneTitle"
                    text: "Scene"
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    font.capitalization: Font.AllUppercase
                    font.letterSpacing: 0.5
                    color: DesignSystem.Colors.textSecondary
                }

                Flickable {
                    id: scroller

                    objectName: "sceneScroller"
                    width: parent.width
                    height: pills.height
                    contentWidth: pills.width
                    contentHeight: pills.height
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    // Most mouse wheels turn only one way: the row scrolls sideways with them, a
                    // notch as far as a list scrolls, and a touchpad's swipe by its own distance.
                    WheelHandler {
                        target: null
                        onWheel: event => {
                            const pixels = Math.abs(event.pixelDelta.x) > Math.abs(event.pixelDelta.y)
                                         ? event.pixelDelta.x : event.pixelDelta.y;
                            const angle = Math.abs(event.angleDelta.x) > Math.abs(event.angleDelta.y)
                                        ? event.angleDelta.x : event.angleDelta.y;
                            const step = pixels !== 0 ? pixels : angle / 120 * Qt.styleHints.wheelScrollLines * 24;
                            const end = Math.max(0, scroller.contentWidth - scroller.width);
                            scroller.contentX = Math.max(0, Math.min(end, scroller.contentX - step));
                        }
                    }

                    Row {
                        id: pills

                        spacing: 8

                        Repeater {
                            model: popover.model.scenes

                            ScenePill {
                                required property int index
                                required scene
                                required isSelected

                                objectName: "scenePill"
                                onAction: popover.model.chooseScene(index)

                                // A spring of 0.3 s response and 0.8 damping fraction: the spring
                                // animation steps every 16 ms, so its stiffness and damping are the
                                // spring's per second, times 0.016.
                                Behavior on selection {
                                    SpringAnimation {
                                        spring: Math.pow(2 * Math.PI / 0.3, 2) * 0.016
                                        damping: 2 * 0.8 * (2 * Math.PI / 0.3) * 0.016
                                        epsilon: 0.002
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Row {
                objectName: "actionButtons"
                width: parent.width - 32
                spacing: 10

                ActionButton {
                    objectName: "settingsTile"
                    width: (parent.width - parent.spacing) / 2
                    icon: "gearshape"
                    label: "Settings"
                    isHovered: popover.model.hoveredItem === popover.model.settingsKey
                    onAction: popover.model.openSettings()

                    HoverHandler {
                        onHoveredChanged: hovered ? popover.model.enterRow(popover.model.settingsKey)
                                                  : popover.model.leaveRow(popover.model.settingsKey)
                    }
                }

                ActionButton {
                    objectName: "historyTile"
                    width: (parent.width - parent.spacing) / 2
                    icon: "clock"
                    label: "History"
                    isHovered: popover.model.hoveredItem === popover.model.historyKey
                    onAction: popover.model.openHistory()

                    HoverHandler {
                        onHoveredChanged: hovered ? popover.model.enterRow(popover.model.historyKey)
                                                  : popover.model.leaveRow(popover.model.historyKey)
                    }
                }
            }

            Item {
                objectName: "upgradeBanner"
                width: parent.width - 32
                height: bannerText.implicitHeight + 20

                Rectangle {
                    objectName: "bannerBackground"
                    anchors.fill: parent
                    radius: 8
                    color: Color.opacity(popover.amber, 0.1)
                    border.width: 1
                    border.color: Color.opacity(popover.amber, 0.2)
                }

                SymbolIcon {
                    id: sparkles

                    objectName: "bannerSymbol"
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "sparkles"
                    size: 11
                    color: popover.amber
                }

                Text {
                    id: bannerText

                    objectName: "bannerText"
                    anchors.left: sparkles.right
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, arrow.x - 8 - x)
                    text: "Get Full Version for Auto-Paste"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: Color.opacity(DesignSystem.Colors.textPrimary, 0.8)
                }

                SymbolIcon {
                    id: arrow

                    objectName: "bannerArrow"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow.right"
                    size: 10
                    color: DesignSystem.Colors.textSecondary
                }

                TapHandler {
                    objectName: "bannerTap"
                    onTapped: popover.model.openFullVersionDownload()
                }
            }
        }

        Item {
            objectName: "footer"
            width: parent.width
            height: Math.max(todayText.implicitHeight, quitText.implicitHeight) + 24

            // The tint follows the popover's rounded bottom corners.
            Item {
                anchors.fill: parent
                clip: true

                Rectangle {
                    objectName: "footerBackground"
                    y: -radius
                    width: parent.width
                    height: parent.height + radius
                    radius: popover.cornerRadius
                    color: Color.opacity(DesignSystem.Colors.textPrimary, 0.03)
                }
            }

            Row {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Rectangle {
                    objectName: "todayDot"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    radius: 3
                    color: popover.green
                }

                Text {
                    id: todayText

                    objectName: "todayText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: popover.model.todayText
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: DesignSystem.Colors.textSecondary
                }
            }

            Text {
                id: quitText

                objectName: "quitButton"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: "Quit"
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.Medium
                color: DesignSystem.Colors.textSecondary
                opacity: popover.model.hoveredItem === popover.model.quitKey ? 1 : 0.7

                HoverHandler {
                    onHoveredChanged: hovered ? popover.model.enterRow(popover.model.quitKey)
                                              : popover.model.leaveRow(popover.model.quitKey)
                }

                TapHandler {
                    onTapped: popover.model.quit()
                }
            }
        }
    }
}
