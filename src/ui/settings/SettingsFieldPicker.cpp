#include "ui/settings/SettingsFieldPicker.h"

#include "ui/settings/SettingsPageModel.h"
#include "ui/settings/SettingsViewModel.h"

SettingsFieldPicker::SettingsFieldPicker(SettingsPageModel& page, QString AppSettings::*field,
                                         QList<PickerOptionListModel::Option> options)
    : OptionPicker(std::move(options), &page), m_page(page), m_field(field)
{
    connect(&page, &SettingsPageModel::settingsChanged, this, &SettingsFieldPicker::selectionChanged);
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
