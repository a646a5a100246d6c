#include "ui/settings/SettingsFieldPicker.h"

#include "ui/settings/SettingsPageModel.h"
#include "ui/settings/SettingsViewModel.h"

#include <algorithm>

SettingsFieldPicker::SettingsFieldPicker(SettingsPageModel& page, QString AppSettings::*field,
                                         QList<PickerOptionListModel::Option> options, OwnValues ownValues)
    : OptionPicker(std::move(options), &page), m_page(page), m_field(field)
{
    if (ownValues == OwnValues::Offered) {
        offerOwnValues();
        connect(&page, &SettingsPageModel::settingsChanged, this, &SettingsFieldPicker::offerOwnValues);
    }
    connect(&page, &SettingsPageModel::settingsChanged, this, &SettingsFieldPicker::selectionChanged);
}

void SettingsFieldPicker::offerOwnValues()
{
    QList<PickerOptionListModel::Option> added;
    for (const QString& value : {AppSettings().*m_field, m_page.settings().*m_field}) {
        const bool listed =
            optionList().hasFixedOption(value) ||
            std::any_of(added.cbegin(), added.cend(), [&value](const auto& own) { return own.value == value; });
        if (!listed && !value.isEmpty())
            added.append({value, value});
    }
    options()->setAddedOptions(added);
}

int SettingsFieldPicker::selectedIndex() const
{
    return optionList().indexOf(m_page.settings().*m_field);
}

void SettingsFieldPicker::choose(int row)
{
    if (const std::optional<PickerOptionListModel::Option> option = optionList().at(row))
        m_page.writeSettings([this, &option](AppSettings& settings) { settings.*m_field = option->value; });
}
