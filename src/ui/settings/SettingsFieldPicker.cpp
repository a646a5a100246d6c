#include "ui/settings/SettingsFieldPicker.h"

#include "ui/settings/SettingsPageModel.h"
#include "ui/settings/SettingsViewModel.h"

SettingsFieldPicker::SettingsFieldPicker(SettingsPageModel& page, QString AppSettings::*field,
                                         QList<PickerOptionListModel::Option> options)
    : QObject(&page), m_page(page), m_field(field), m_options(std::move(options))
{
    connect(&page, &SettingsPageModel::settingsChanged, this, &SettingsFieldPicker::selectionChanged);
}

int SettingsFieldPicker::selectedIndex() const
{
    return m_options.indexOf(m_page.settings().*m_field);
}

QString SettingsFieldPicker::selectedLabel() const
{
    return m_options.labelOf(m_page.settings().*m_field);
}

void SettingsFieldPicker::choose(int row)
{
    if (const std::optional<PickerOptionListModel::Option> option = m_options.at(row))
        m_page.writeSettings([this, &option](AppSettings& settings) { settings.*m_field = option->value; });
}
