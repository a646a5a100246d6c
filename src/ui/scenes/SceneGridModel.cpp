#include "ui/scenes/SceneGridModel.h"

SceneGridModel::SceneGridModel(QObject* parent) : QAbstractListModel(parent)
{
}

int SceneGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_scenes.size());
}

QVariant SceneGridModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Scene& scene = m_scenes.at(index.row());
    switch (role) {
    case SceneIdRole:
        return scene.idString();
    case NameRole:
        return scene.name;
    case SymbolRole:
        return scene.icon;
    case IsBuiltInRole:
        return scene.isBuiltIn;
    case IsSelectedRole:
        return !m_selectedId.isNull() && scene.id() == m_selectedId;
    default:
        return {};
    }
}

QHash<int, QByteArray> SceneGridModel::roleNames() const
{
    return {{SceneIdRole, "sceneId"},
            {NameRole, "name"},
            {SymbolRole, "symbol"},
            {IsBuiltInRole, "isBuiltIn"},
            {IsSelectedRole, "isSelected"}};
}

void SceneGridModel::setScenes(const QList<Scene>& scenes)
{
    // Scenes equal by id in the same order: the tiles stay and only their texts are drawn again.
    if (scenes == m_scenes) {
        m_scenes = scenes;
        if (!m_scenes.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_scenes.size()) - 1));
        return;
    }
    beginResetModel();
    m_scenes = scenes;
    endResetModel();
}

void SceneGridModel::setSelectedId(const QUuid& id)
{
    if (id == m_selectedId)
        return;
    m_selectedId = id;
    if (!m_scenes.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_scenes.size()) - 1), {IsSelectedRole});
}
