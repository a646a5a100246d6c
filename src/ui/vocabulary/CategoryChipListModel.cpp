#include "ui/vocabulary/CategoryChipListModel.h"

CategoryChipListModel::CategoryChipListModel(QList<Chip> chips, QObject* parent)
    : QAbstractListModel(parent), m_chips(std::move(chips))
{
}

int CategoryChipListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_chips.size());
}

QVariant CategoryChipListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Chip& chip = m_chips[index.row()];
    switch (role) {
    case LabelRole:
        return chip.label;
    case IsSelectedRole:
        return chip.key == m_selectedKey;
    case CountRole:
        return chip.count;
    case CountTextRole:
        return QString::number(chip.count);
    default:
        return {};
    }
}

QHash<int, QByteArray> CategoryChipListModel::roleNames() const
{
    return {{LabelRole, "label"}, {IsSelectedRole, "isSelected"}, {CountRole, "count"}, {CountTextRole, "countText"}};
}

std::optional<CategoryChipListModel::Chip> CategoryChipListModel::at(int row) const
{
    if (row < 0 || row >= m_chips.size())
        return std::nullopt;
    return m_chips[row];
}

void CategoryChipListModel::setSelectedKey(const std::optional<QString>& key)
{
    if (key == m_selectedKey)
        return;
    m_selectedKey = key;
    if (!m_chips.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_chips.size()) - 1), {IsSelectedRole});
}

void CategoryChipListModel::setCounts(const QList<qint64>& counts)
{
    for (qsizetype row = 0; row < m_chips.size(); ++row)
        m_chips[row].count = counts.value(row);
    if (!m_chips.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_chips.size()) - 1), {CountRole, CountTextRole});
}
