#include "ui/settings/OptionPicker.h"

OptionPicker::OptionPicker(QList<PickerOptionListModel::Option> options, QObject* parent)
    : QObject(parent), m_options(std::move(options))
{
}

QString OptionPicker::selectedLabel() const
{
    const std::optional<PickerOptionListModel::Option> option = m_options.at(selectedIndex());
    return option ? option->label : QString();
}
