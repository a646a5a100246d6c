import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// The entry of one service's API key: title and subtitle, a link to the service's key page, and a
// monospaced field that masks the key until the eye button shows it. The key belongs to the caller:
// the field shows `apiKey` and reports every edit through `edited`. A new field starts masked.
Column {
    id: field

    required property string title
    required property string subtitle
    required property string placeholder
    required property string apiKey
    required property string linkURL
    required property string linkText
    property bool isSecure: true
    // Why the key store refused the key, shown under the field; nothing while there is none.
    property string failure

    // The user changed the key in the field.
    signal edited(string key)
    // The user activated the link to `linkURL`.
    signal openLink(string url)

    spacing: 8

    RowLayout {
        width: field.width

        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Text {
                objectName: "keyTitle"
                width: parent.width
                text: field.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: DesignSystem.Colors.textPrimary
            }
            Text {
                objectName: "keySubtitle"
                width: parent.width
                text: field.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: DesignSystem.Colors.textSecondary
            }
        }

        Text {
            objectName: "keyLink"
            Layout.alignment: Qt.AlignVCenter
            text: field.linkText
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: DesignSystem.Colors.primary

            MouseArea {
                objectName: "keyLinkArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: field.openLink(field.linkURL)
            }
        }
    }

    Rectangle {
        objectName: "keyEntry"
        width: field.width
        implicitHeight: entry.implicitHeight + 20
        radius: 8
        color: DesignSystem.Colors.backgroundSecondary
        border.width: 1
        border.color: Color.opacity(DesignSystem.Colors.textSecondary, 0.2)

        RowLayout {
            id: entry

            x: 10
            y: 10
            width: parent.width - 20

            TextInput {
                id: keyInput

                objectName: "keyInput"
                Layout.fillWidth: true
                text: field.apiKey
                echoMode: field.isSecure ? TextInput.Password : TextInput.Normal
                passwordCharacter: "\u2022"
                clip: true
                selectByMouse: true
                font.family: "monospace"
                font.pixelSize: 13
                color: DesignSystem.Colors.textPrimary
                selectionColor: Color.opacity(DesignSystem.Colors.primary, 0.35)
                selectedTextColor: DesignSystem.Colors.textPrimary
                onTextEdited: field.edited(text)

                Text {
                    objectName: "keyPlaceholder"
                    anchors.fill: parent
                    visible: keyInput.text.length === 0
                    text: field.placeholder
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: keyInput.font
                    color: Color.opacity(DesignSystem.Colors.textPrimary, 0.25)
                }
            }

            T.AbstractButton {
                objectName: "eyeButton"
                focusPolicy: Qt.NoFocus
                implicitWidth: implicitContentWidth
                implicitHeight: implicitContentHeight
                contentItem: SymbolIcon {
                    objectName: "eyeSymbol"
                    name: field.isSecure ? "eye.slash" : "eye"
                    color: DesignSystem.Colors.textSecondary
                }
                onClicked: field.isSecure = !field.isSecure
            }
        }
    }

    Text {
        objectName: "keyFailure"
        width: field.width
        visible: field.failure.length > 0
        text: field.failure
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: DesignSystem.Colors.recording
    }
}
