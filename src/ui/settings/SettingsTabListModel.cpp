#include "ui/settings/SettingsTabListModel.h"

SettingsTabListModel::SettingsTabListModel(QObject* parent)
    : QAbstractListModel(parent), m_tabs(SettingsTab::allCases())
{
}

int SettingsTabListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_tabs.size());
}

QVariant SettingsTabListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SettingsTab tab = m_tabs.at(index.row());
    switch (role) {
    case RawValueRole:
        return tab.rawValue();
    case TitleRole:
        return tab.title();
    case IconRole:
        return tab.icon();
    case IsSelectedRole:
        return tab == m_selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> SettingsTabListModel::roleNames() const
{
    return {{RawValueRole, "rawValue"}, {TitleRole, "title"}, {IconRole, "icon"}, {IsSelectedRole, "isSelected"}};
}

void SettingsTabListModel::setSelectedTab(SettingsTab tab)
{
    if (tab == m_selected)
        return;
    const auto rowOf = [this](SettingsTab t) {
        return index(int(m_tabs.indexOf(t)));
    };
    const QModelIndex previous = rowOf(m_selected);
    m_selected = tab;
    Q_EMIT dataChanged(previous, previous, {IsSelectedRole});
    const QModelIndex current = rowOf(tab);
    Q_EMIT dataChanged(current, current, {IsSelectedRole});
}
