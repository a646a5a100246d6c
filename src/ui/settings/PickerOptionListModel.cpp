#include "ui/settings/PickerOptionListModel.h"

#include <algorithm>

PickerOptionListModel::PickerOptionListModel(QList<Option> options, QObject* parent)
    : QAbstractListModel(parent), m_options(std::move(options)), m_fixedCount(m_options.size())
{
}

bool PickerOptionListModel::hasFixedOption(const QString& value) const
{
    const qsizetype row = indexOf(value);
    return row >= 0 && row < m_fixedCount;
}

void PickerOptionListModel::setAddedOptions(const QList<Option>& added)
{
    const qsizetype addedNow = m_options.size() - m_fixedCount;
    const bool same =
        addedNow == added.size() &&
        std::equal(added.begin(), added.end(), m_options.begin() + m_fixedCount,
                   [](const Option& a, const Option& b) { return a.label == b.label && a.value == b.value; });
    if (same)
        return;
    if (addedNow > 0) {
        beginRemoveRows({}, int(m_fixedCount), int(m_options.size() - 1));
        m_options.resize(m_fixedCount);
        endRemoveRows();
    }
    if (!added.isEmpty()) {
        beginInsertRows({}, int(m_fixedCount), int(m_fixedCount + added.size() - 1));
        m_options.append(added);
        endInsertRows();
    }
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
