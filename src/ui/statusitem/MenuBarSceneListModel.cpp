/*
 * Keeps its own copy of AppState's scenes and of the current scene's id, so rows stay stable
 * between the state's announcements. A change to the scene list resets the whole model. A change
 * of current scene or of the hovered key only reports one role over every row, so the view updates
 * the selection or hover marks without rebuilding its delegates.
 */
#include "ui/statusitem/MenuBarSceneListModel.h"

#include "core/AppState.h"
#include "ui/statusitem/SceneSummary.h"

MenuBarSceneListModel::MenuBarSceneListModel(AppState& appState, QObject* parent)
    : QAbstractListModel(parent), m_appState(appState), m_scenes(appState.scenes()),
      m_currentId(appState.currentScene().id())
{
    connect(&appState, &AppState::scenesChanged, this, &MenuBarSceneListModel::reload);
    // The state may announce a choice of the scene that is already current; the id check keeps
    // that from repainting every row.
    connect(&appState, &AppState::currentSceneChanged, this, [this] {
        const QUuid current = m_appState.currentScene().id();
        if (current == m_currentId)
            return;
        m_currentId = current;
        announceRole(IsSelectedRole);
    });
}

int MenuBarSceneListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_scenes.size());
}

QVariant MenuBarSceneListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Scene& scene = m_scenes.at(index.row());
    switch (role) {
    case SceneRole:
        return QVariant::fromValue(SceneSummary::of(scene));
    case HoverKeyRole:
        return hoverKeyOf(scene);
    case IsSelectedRole:
        return scene.id() == m_currentId;
    case IsHoveredRole:
        // The empty-key check keeps a cleared hover from matching any row.
        return !m_hoveredKey.isEmpty() && hoverKeyOf(scene) == m_hoveredKey;
    default:
        return {};
    }
}

QHash<int, QByteArray> MenuBarSceneListModel::roleNames() const
{
    return {
        {SceneRole, "scene"}, {HoverKeyRole, "hoverKey"}, {IsSelectedRole, "isSelected"}, {IsHoveredRole, "isHovered"}};
}

std::optional<Scene> MenuBarSceneListModel::sceneAt(int row) const
{
    if (row < 0 || row >= m_scenes.size())
        return std::nullopt;
    return m_scenes.at(row);
}

void MenuBarSceneListModel::setHoveredKey(const QString& key)
{
    if (key == m_hoveredKey)
        return;
    m_hoveredKey = key;
    announceRole(IsHoveredRole);
}

void MenuBarSceneListModel::reload()
{
    beginResetModel();
    m_scenes = m_appState.scenes();
    m_currentId = m_appState.currentScene().id();
    endResetModel();
}

void MenuBarSceneListModel::announceRole(Role role)
{
    // An empty list has no valid first index, so no dataChanged is sent.
    if (!m_scenes.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_scenes.size()) - 1), {role});
}
