import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// The paste prompt's card: "Ready to Paste", the start of the text, "Copy" with the reminder that
// Ctrl+V pastes, and the link to the edition that pastes by itself. 340 wide, as tall as its content.
RoundedSurface {
    id: card

    required property PastePromptViewModel viewModel

    // The desktop's green of success, which the card's tick and "Copied!" share.
    readonly property color systemGreen: Color.hex("34C759")
    readonly property color linkStart: Color.hex("667eea")
    readonly property color linkEnd: Color.hex("764ba2")

    objectName: "pastePromptCard"
    width: 340
    cornerRadius: 14
    backdrop: VisualEffectBlur {
        anchors.fill: parent
        radius: card.cornerRadius
        material: VisualEffectBlur.UltraThin
        blendingMode: VisualEffectBlur.BehindWindow
    }
    borderColor: Color.opacity("white", 0.1)
    borderWidth: 1
    shadowColor: Color.opacity("black", 0.1)
    shadowRadius: 20
    shadowY: 8

    ColumnLayout {
        width: card.width
        spacing: 0

        RowLayout {
            objectName: "header"
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.topMargin: 12
            Layout.bottomMargin: 8
            spacing: 8

            SymbolIcon {
                objectName: "readyIcon"
                name: "checkmark.circle.fill"
                size: 14
                color: card.systemGreen
            }
            Text {
                objectName: "title"
                text: "Ready to Paste"
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: DesignSystem.Colors.textPrimary
            }
            Item {
                Layout.fillWidth: true
            }
            T.AbstractButton {
                objectName: "closeButton"
                focusPolicy: Qt.NoFocus
                implicitWidth: implicitContentWidth
                implicitHeight: implicitContentHeight
                contentItem: SymbolIcon {
                    name: "xmark"
                    size: 11
                    color: Color.opacity(DesignSystem.Colors.textSecondary, 0.5)
                }
                onClicked: card.viewModel.dismiss()
            }
        }

        Flickable {
            id: textArea

            objectName: "textArea"
            Layout.fillWidth: true
            Layout.preferredHeight: 50
            clip: true
            contentWidth: width
            contentHeight: promptText.height + 16
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds

            Text {
                id: promptText

                objectName: "promptText"
                x: 14
                y: 8
                width: textArea.width - 28
                text: card.viewModel.text
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Color.opacity(DesignSystem.Colors.textPrimary, 0.8)
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        RowLayout {
            objectName: "actions"
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.bottomMargin: 8
            spacing: 8

            T.AbstractButton {
                id: copyButton

                objectName: "copyButton"
                Layout.fillWidth: true
                focusPolicy: Qt.NoFocus
                topPadding: 7
                bottomPadding: 7
                implicitHeight: copyLabel.implicitHeight + topPadding + bottomPadding
                background: Rectangle {
                    objectName: "copyBackground"
                    radius: 6
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop {
                            position: 0
                            color: card.viewModel.copied ? card.systemGreen : card.linkStart
                            Behavior on color {
                                ColorAnimation {
                                    duration: 200
                                    easing.type: Easing.InOutQuad
                                }
                            }
                        }
                        GradientStop {
                            position: 1
                            color: card.viewModel.copied ? card.systemGreen : card.linkEnd
                            Behavior on color {
                                ColorAnimation {
                                    duration: 200
                                    easing.type: Easing.InOutQuad
                                }
                            }
                        }
                    }
                }
                // A child rather than the content item: the content item is stretched to the
                // button's width, and the label stays centred in it.
                SymbolLabel {
                    id: copyLabel

                    objectName: "copyLabel"
                    anchors.centerIn: parent
                    spacing: 4
                    symbol: card.viewModel.copySymbol
                    symbolSize: 11
                    text: card.viewModel.copyTitle
                    fontSize: 12
                    fontWeight: Font.Medium
                    color: "white"
                }
                onClicked: card.viewModel.copy()
            }

            Rectangle {
                objectName: "pasteHint"
                implicitWidth: hint.implicitWidth + 20
                implicitHeight: hint.implicitHeight + 14
                radius: 6
                color: Color.opacity(DesignSystem.Colors.backgroundSecondary, 0.5)

                Row {
                    id: hint

                    anchors.centerIn: parent
                    spacing: 3

                    // The paste shortcut's modifier as this desktop names it, where the symbol of
                    // the Command key would name a key the keyboard does not have.
                    Text {
                        objectName: "pasteModifier"
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.viewModel.pasteModifier
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        color: DesignSystem.Colors.textSecondary
                    }
                    Text {
                        objectName: "pasteKey"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "V"
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: DesignSystem.Colors.textSecondary
                    }
                    Text {
                        objectName: "pasteHintText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "to paste"
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: DesignSystem.Colors.textSecondary
                    }
                }
            }
        }

        Rectangle {
            objectName: "divider"
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            implicitHeight: 1
            color: Color.opacity(DesignSystem.Colors.textPrimary, 0.1)
        }

        T.AbstractButton {
            objectName: "fullVersionLink"
            Layout.alignment: Qt.AlignHCenter
            focusPolicy: Qt.NoFocus
            topPadding: 8
            bottomPadding: 8
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            contentItem: GradientLabel {
                symbol: "sparkles"
                symbolSize: 10
                text: "Get Direct Version for Auto-Paste"
                fontSize: 11
                spacing: 4
                startColor: card.linkStart
                endColor: card.linkEnd
            }
            onClicked: card.viewModel.getFullVersion()
        }
    }
}
