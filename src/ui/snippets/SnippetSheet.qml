import QtQuick
import QtQuick.Layouts
import Sondrel

// The form that the add and the edit snippet sheet share: trigger, expansion, category and scene.
// Each field shows its model's value and hands every edit to it.
FormSheet {
    id: sheet

    required property SnippetSheetModel model
    // The note on variables under the expansion, which only the add sheet shows.
    property bool showsVariablesHelp: false

    canSave: model.canSave
    onCancelled: model.cancel()
    onSaved: model.save()

    FormFieldGroup {
        label: "Trigger Phrase"

        FormTextField {
            objectName: "triggerField"
            Layout.fillWidth: true
            focus: true
            text: sheet.model.trigger
            placeholderText: "e.g., meeting link"
            onTextEdited: sheet.model.trigger = text
        }
        // Why the store did not take the last save; the sheet keeps everything typed.
        Text {
            objectName: "saveError"
            Layout.fillWidth: true
            visible: text.length > 0
            text: sheet.model.saveError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: SettingsAppearance.captionSize
            color: DesignSystem.Colors.recording
        }
    }

    FormFieldGroup {
        label: "Expansion Text"

        FormTextEditor {
            id: expansionEditor

            objectName: "expansionEditor"
            Layout.fillWidth: true
            text: sheet.model.expansion
            onTextChanged: sheet.model.expansion = text
        }
        Text {
            objectName: "expansionHelp"
            Layout.fillWidth: true
            visible: sheet.showsVariablesHelp
            text: "You can use variables like {{date}}, {{time}}, {{datetime}}, {{weekday}}"
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: SettingsAppearance.captionSize
            color: SettingsAppearance.textSecondary
        }
    }

    FormFieldGroup {
        label: "Category (optional)"

        FormTextField {
            objectName: "categoryField"
            Layout.fillWidth: true
            text: sheet.model.category
            placeholderText: "e.g., email, meeting"
            onTextEdited: sheet.model.category = text
        }
    }

    FormFieldGroup {
        label: "Scene (optional)"

        SettingsPicker {
            objectName: "scenePicker"
            Layout.fillWidth: true
            field: sheet.model.scenePicker
        }
    }
}
