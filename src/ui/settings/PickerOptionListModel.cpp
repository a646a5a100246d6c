#include "ui/settings/PickerOptionListModel.h"

PickerOptionListModel::PickerOptionListModel(QList<Option> options, QObject* parent)
    : QAbstractListModel(parent), m_options(std::move(options))
{
}

int PickerOptionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_options.size());
}

QVariant PickerOptionListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Option& option = m_options.at(index.row());
    switch (role) {
    case LabelRole:
        return option.label;
    case ValueRole:
        return option.value;
    default:
        return {};
    }
}

QHash<int, QByteArray> PickerOptionListModel::roleNames() const
{
    return {{LabelRole, "label"}, {ValueRole, "value"}};
}

int PickerOptionListModel::indexOf(const QString& value) const
{
    for (qsizetype row = 0; row < m_options.size(); ++row)
        if (m_options.at(row).value == value)
            return int(row);
    return -1;
}

std::optional<PickerOptionListModel::Option> PickerOptionListModel::at(int row) const
{
    if (row < 0 || row >= m_options.size())
        return std::nullopt;
    return m_options.at(row);
}
