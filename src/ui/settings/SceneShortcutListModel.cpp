#include "ui/settings/SceneShortcutListModel.h"

#include "core/KeyLabels.h"
#include "platform/KeyEventMonitor.h"

SceneShortcutListModel::SceneShortcutListModel(QObject* parent) : QAbstractListModel(parent)
{
}

int SceneShortcutListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_scenes.size());
}

QVariant SceneShortcutListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Scene& scene = m_scenes.at(index.row());
    switch (role) {
    case IconRole:
        return scene.icon;
    case NameRole:
        return scene.name;
    case ShortcutRole:
        return KeyLabels::shortcut(KeyEvent::commandFlag, QString::number(index.row() + 1));
    case ShowsDividerRole:
        return index.row() < m_scenes.size() - 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> SceneShortcutListModel::roleNames() const
{
    return {{IconRole, "icon"}, {NameRole, "name"}, {ShortcutRole, "shortcut"}, {ShowsDividerRole, "showsDivider"}};
}

void SceneShortcutListModel::setScenes(const QList<Scene>& scenes)
{
    beginResetModel();
    m_scenes = scenes.mid(0, maximumRows);
    endResetModel();
}
