#include "ui/scenes/ApplicationListModel.h"

ApplicationListModel::ApplicationListModel(QObject* parent) : QAbstractListModel(parent)
{
}

int ApplicationListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ApplicationListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case KeyRole:
        return row.key;
    case BundleIdRole:
        return row.bundleId;
    case NameRole:
        return row.name;
    case IconSourceRole:
        return row.iconSource;
    default:
        return {};
    }
}

QHash<int, QByteArray> ApplicationListModel::roleNames() const
{
    return {{KeyRole, "key"}, {BundleIdRole, "bundleId"}, {NameRole, "name"}, {IconSourceRole, "iconSource"}};
}

void ApplicationListModel::setRows(const QList<Row>& rows)
{
    if (rows == m_rows)
        return;
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = rows;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}
