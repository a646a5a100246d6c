pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// The detail pane of the selected record: scene and full date, a Processed or Raw switch, the chosen
// text (selectable), the application, model and processing time, and Copy. The whole pane scrolls.
Flickable {
    id: pane

    required property RecordDetailModel detail
    required property HistoryColors colors

    // A box of the desktop's group style around its content, with an optional title above it.
    component GroupBox: Column {
        id: box

        default property alias content: boxContent.data
        property string title
        property HistoryColors colors

        spacing: 4

        Text {
            objectName: "groupTitle"
            visible: box.title.length > 0
            text: box.title
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: box.colors.primary
        }
        Rectangle {
            width: box.width
            height: boxContent.childrenRect.height + 20
            radius: 6
            color: Color.opacity(box.colors.primary, 0.04)
            border.width: 1
            border.color: Color.opacity(box.colors.primary, 0.1)

            Item {
                id: boxContent

                x: 10
                y: 10
                width: parent.width - 20
            }
        }
    }

    objectName: "recordDetail"
    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 32
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds

    T.ScrollBar.vertical: T.ScrollBar {
        objectName: "detailScrollBar"
        policy: T.ScrollBar.AsNeeded
        padding: 2
        implicitWidth: 10
        visible: size < 1
        contentItem: Rectangle {
            implicitWidth: 6
            radius: 3
            color: pane.colors.secondary
        }
    }

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: pane.width - 32
        spacing: 16

        RowLayout {
            Layout.fillWidth: true

            Row {
                spacing: 6

                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "text.bubble"
                    color: pane.colors.primary
                }
                Text {
                    objectName: "detailSceneName"
                    anchors.verticalCenter: parent.verticalCenter
                    text: pane.detail.sceneName
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: pane.colors.primary
                }
            }
            Item {
                Layout.fillWidth: true
            }
            Text {
                objectName: "detailDate"
                text: pane.detail.fullDate
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: pane.colors.secondary
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: pane.colors.separator
        }

        RowLayout {
            objectName: "viewPicker"
            Layout.fillWidth: true
            spacing: 8

            Text {
                text: "View"
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: pane.colors.primary
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 22
                radius: 6
                color: Color.opacity(pane.colors.primary, 0.06)
                border.width: 1
                border.color: Color.opacity(pane.colors.primary, 0.08)

                Row {
                    anchors.fill: parent
                    anchors.margins: 1

                    Repeater {
                        model: [
                            {
                                name: "processedSegment",
                                title: "Processed",
                                raw: false
                            },
                            {
                                name: "rawSegment",
                                title: "Raw",
                                raw: true
                            }
                        ]

                        T.AbstractButton {
                            id: segment

                            required property var modelData
                            readonly property bool chosen: pane.detail.showingRaw === modelData.raw

                            objectName: modelData.name
                            width: parent.width / 2
                            height: parent.height
                            focusPolicy: Qt.NoFocus
                            background: Rectangle {
                                radius: 5
                                color: segment.chosen ? pane.colors.content : "transparent"
                                border.width: segment.chosen ? 1 : 0
                                border.color: Color.opacity(pane.colors.primary, 0.12)
                            }
                            contentItem: Text {
                                text: segment.modelData.title
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                font.pixelSize: 13
                                color: pane.colors.primary
                            }
                            onClicked: pane.detail.showingRaw = segment.modelData.raw
                        }
                    }
                }
            }
        }

        GroupBox {
            Layout.fillWidth: true
            colors: pane.colors

            TextEdit {
                objectName: "shownText"
                width: parent.width
                text: pane.detail.shownText
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font.pixelSize: 13
                color: pane.colors.primary
                selectionColor: Color.opacity(pane.colors.accent, 0.35)
                selectedTextColor: pane.colors.primary
            }
        }

        GroupBox {
            Layout.fillWidth: true
            colors: pane.colors
            title: "Details"

            GridLayout {
                objectName: "detailsGrid"
                width: parent.width
                columns: 2
                columnSpacing: 16
                rowSpacing: 8

                Text {
                    text: "App:"
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: pane.colors.secondary
                }
                Text {
                    objectName: "appValue"
                    Layout.fillWidth: true
                    text: pane.detail.appBundleId
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: pane.colors.primary
                }
                Text {
                    text: "Model:"
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: pane.colors.secondary
                }
                Text {
                    objectName: "modelValue"
                    Layout.fillWidth: true
                    text: pane.detail.modelUsed
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: pane.colors.primary
                }
                Text {
                    text: "Processing time:"
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: pane.colors.secondary
                }
                Text {
                    objectName: "processingTimeValue"
                    Layout.fillWidth: true
                    text: pane.detail.processingTime
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: pane.colors.primary
                }
            }
        }

        T.AbstractButton {
            id: copyButton

            objectName: "copyButton"
            focusPolicy: Qt.NoFocus
            leftPadding: 10
            rightPadding: 10
            topPadding: 3
            bottomPadding: 3
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            contentItem: Row {
                spacing: 6

                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "doc.on.doc"
                    color: pane.colors.primary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Copy"
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: pane.colors.primary
                }
            }
            background: Rectangle {
                radius: 5
                color: copyButton.down ? Color.opacity(pane.colors.primary, 0.1) : pane.colors.content
                border.width: 1
                border.color: Color.opacity(pane.colors.primary, 0.2)
            }
            onClicked: pane.detail.copyToClipboard()
        }
    }
}
