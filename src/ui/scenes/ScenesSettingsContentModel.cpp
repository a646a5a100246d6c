#include "ui/scenes/ScenesSettingsContentModel.h"

#include "platform/Workspace.h"
#include "ui/scenes/ApplicationIcon.h"
#include "ui/scenes/ApplicationName.h"
#include "ui/settings/SettingsViewModel.h"

#include <algorithm>

namespace {

const QString firstIcon = QStringLiteral("star.fill");

// The stored scene's position by id, or -1.
qsizetype indexOf(const QList<Scene>& scenes, const QUuid& id)
{
    for (qsizetype i = 0; i < scenes.size(); ++i) {
        if (scenes[i].id() == id)
            return i;
    }
    return -1;
}

} // namespace

ScenesSettingsContentModel::ScenesSettingsContentModel(SettingsViewModel* shell, QObject* parent)
    : SettingsPageModel(parent), m_newSceneIcon(firstIcon)
{
    setShell(shell);
}

QStringList ScenesSettingsContentModel::availableIcons()
{
    return {firstIcon,
            QStringLiteral("bolt.fill"),
            QStringLiteral("heart.fill"),
            QStringLiteral("flag.fill"),
            QStringLiteral("bookmark.fill"),
            QStringLiteral("tag.fill"),
            QStringLiteral("folder.fill"),
            QStringLiteral("doc.fill"),
            QStringLiteral("pencil"),
            QStringLiteral("lightbulb.fill")};
}

void ScenesSettingsContentModel::appear(SettingsViewModel& shell, QObject& context)
{
    AppState& state = shell.appState();
    connect(&state, &AppState::scenesChanged, &context, [this, &state] { m_grid.setScenes(state.scenes()); });
    connect(&state, &AppState::currentSceneChanged, &context, [this] { Q_EMIT isActiveChanged(); });
    m_grid.setScenes(state.scenes());
    refreshRunningApps();
    if (!m_selectedScene)
        setSelectedScene(state.currentScene());
    Q_EMIT isActiveChanged();
}

QString ScenesSettingsContentModel::selectedName() const
{
    return m_selectedScene ? m_selectedScene->name : QString();
}

QString ScenesSettingsContentModel::selectedIcon() const
{
    return m_selectedScene ? m_selectedScene->icon : QString();
}

bool ScenesSettingsContentModel::selectedIsBuiltIn() const
{
    return m_selectedScene && m_selectedScene->isBuiltIn;
}

QString ScenesSettingsContentModel::promptText() const
{
    if (!m_selectedScene)
        return {};
    return m_selectedScene->prompt.value_or(QStringLiteral("No prompt (raw transcription)"));
}

bool ScenesSettingsContentModel::isActive() const
{
    const AppState* const state = appState();
    return state && m_selectedScene && state->currentScene().id() == m_selectedScene->id();
}

QString ScenesSettingsContentModel::activeButtonTitle() const
{
    return isActive() ? QStringLiteral("Active Scene") : QStringLiteral("Set as Active");
}

QString ScenesSettingsContentModel::activeButtonSymbol() const
{
    return isActive() ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
}

QString ScenesSettingsContentModel::deleteConfirmMessage() const
{
    return QStringLiteral("Are you sure you want to delete ") + u'"' + selectedName() + u'"' +
           QStringLiteral("? This action cannot be undone.");
}

void ScenesSettingsContentModel::setNewSceneName(const QString& name)
{
    if (name == m_newSceneName)
        return;
    m_newSceneName = name;
    Q_EMIT newSceneNameChanged();
}

void ScenesSettingsContentModel::setNewScenePrompt(const QString& prompt)
{
    if (prompt == m_newScenePrompt)
        return;
    m_newScenePrompt = prompt;
    Q_EMIT newScenePromptChanged();
}

void ScenesSettingsContentModel::setNewSceneIcon(const QString& icon)
{
    if (icon == m_newSceneIcon)
        return;
    m_newSceneIcon = icon;
    Q_EMIT newSceneIconChanged();
}

void ScenesSettingsContentModel::setEditingPrompt(const QString& prompt)
{
    if (prompt == m_editingPrompt)
        return;
    m_editingPrompt = prompt;
    Q_EMIT editingPromptChanged();
}

void ScenesSettingsContentModel::selectScene(const QString& sceneId)
{
    select(QUuid::fromString(sceneId));
}

bool ScenesSettingsContentModel::select(const QUuid& id)
{
    const AppState* const state = appState();
    if (!state)
        return false;
    const QList<Scene> scenes = state->scenes();
    const qsizetype index = indexOf(scenes, id);
    if (index < 0)
        return false;
    setSelectedScene(scenes[index]);
    return true;
}

void ScenesSettingsContentModel::openAddScene()
{
    setShowingAddScene(true);
}

void ScenesSettingsContentModel::createScene()
{
    AppState* const state = appState();
    // The sheet offers no way to create without a name.
    if (!state || !m_showingAddScene || m_newSceneName.isEmpty())
        return;
    Scene scene({.name = m_newSceneName,
                 .prompt = m_newScenePrompt.isEmpty() ? std::nullopt : std::optional(m_newScenePrompt),
                 .icon = m_newSceneIcon,
                 .isBuiltIn = false,
                 .associatedApps = {},
                 .preferredModel = std::nullopt});
    state->modifyScenes([&scene](QList<Scene>& scenes) { scenes.append(scene); });
    setSelectedScene(scene);
    resetNewSceneFields();
    setShowingAddScene(false);
}

void ScenesSettingsContentModel::cancelAddScene()
{
    resetNewSceneFields();
    setShowingAddScene(false);
}

void ScenesSettingsContentModel::dismissAddScene()
{
    if (m_showingAddScene)
        cancelAddScene();
}

void ScenesSettingsContentModel::setAsActive()
{
    AppState* const state = appState();
    if (state && m_selectedScene && !isActive())
        state->setCurrentScene(*m_selectedScene);
}

void ScenesSettingsContentModel::editPrompt()
{
    if (!m_selectedScene)
        return;
    setEditingPrompt(m_selectedScene->prompt.value_or(QString()));
    setIsEditingPrompt(true);
}

void ScenesSettingsContentModel::cancelPromptEdit()
{
    setIsEditingPrompt(false);
    if (m_selectedScene)
        setEditingPrompt(m_selectedScene->prompt.value_or(QString()));
}

void ScenesSettingsContentModel::savePrompt()
{
    if (m_selectedScene && m_isEditingPrompt)
        savePrompt(*m_selectedScene);
}

void ScenesSettingsContentModel::savePrompt(const Scene& scene)
{
    const std::optional<QString> prompt = m_editingPrompt.isEmpty() ? std::nullopt : std::optional(m_editingPrompt);
    if (changeStoredScene(scene, [&prompt](Scene& stored) { stored.prompt = prompt; }))
        setIsEditingPrompt(false);
}

void ScenesSettingsContentModel::askToDelete()
{
    if (m_selectedScene && !m_selectedScene->isBuiltIn)
        setShowingDeleteConfirm(true);
}

void ScenesSettingsContentModel::askToDeleteScene(const QString& sceneId)
{
    if (select(QUuid::fromString(sceneId)))
        askToDelete();
}

void ScenesSettingsContentModel::deleteScene()
{
    setShowingDeleteConfirm(false);
    if (m_selectedScene)
        deleteScene(*m_selectedScene);
}

void ScenesSettingsContentModel::deleteScene(const Scene& scene)
{
    AppState* const state = appState();
    // Built-in scenes stay: the page offers their deletion nowhere.
    if (!state || scene.isBuiltIn)
        return;
    const QList<Scene> scenes = state->scenes();
    const qsizetype index = indexOf(scenes, scene.id());
    if (index < 0)
        return;
    if (state->currentScene().id() == scene.id()) {
        const auto other = std::find_if(scenes.cbegin(), scenes.cend(),
                                        [&scene](const Scene& candidate) { return candidate.id() != scene.id(); });
        state->setCurrentScene(other != scenes.cend() ? *other : scenes.first());
    }
    state->modifyScenes([index](QList<Scene>& stored) { stored.removeAt(index); });
    setIsEditingPrompt(false);
    setSelectedScene(state->currentScene());
}

void ScenesSettingsContentModel::dismissDeleteConfirm()
{
    setShowingDeleteConfirm(false);
}

void ScenesSettingsContentModel::openAppPicker()
{
    if (!m_selectedScene)
        return;
    refreshRunningApps();
    m_appPicker.show(m_runningApps, m_selectedScene->associatedApps);
    setShowingAppPicker(true);
}

void ScenesSettingsContentModel::chooseApp(const QString& bundleId)
{
    if (m_selectedScene)
        addApp(bundleId, *m_selectedScene);
    setShowingAppPicker(false);
}

void ScenesSettingsContentModel::closeAppPicker()
{
    setShowingAppPicker(false);
}

void ScenesSettingsContentModel::removeApp(const QString& bundleId)
{
    if (m_selectedScene)
        removeApp(bundleId, *m_selectedScene);
}

void ScenesSettingsContentModel::windowClosed()
{
    dismissAddScene();
    dismissDeleteConfirm();
    closeAppPicker();
}

void ScenesSettingsContentModel::refreshRunningApps()
{
    const SettingsViewModel* const shell = this->shell();
    if (shell)
        m_runningApps = RunningApp::of(shell->workspace().runningApplications());
}

void ScenesSettingsContentModel::addApp(const QString& bundleId, const Scene& scene)
{
    const AppState* const state = appState();
    if (!state)
        return;
    const QList<Scene> scenes = state->scenes();
    const qsizetype index = indexOf(scenes, scene.id());
    // Judged by the stored list, not by the copy shown.
    if (index < 0 || scenes[index].associatedApps.contains(bundleId, Qt::CaseSensitive))
        return;
    changeStoredScene(scene, [&bundleId](Scene& stored) { stored.associatedApps.append(bundleId); });
}

void ScenesSettingsContentModel::removeApp(const QString& bundleId, const Scene& scene)
{
    changeStoredScene(scene, [&bundleId](Scene& stored) { stored.associatedApps.removeAll(bundleId); });
}

template <typename Change> bool ScenesSettingsContentModel::changeStoredScene(const Scene& scene, Change&& change)
{
    AppState* const state = appState();
    if (!state)
        return false;
    const qsizetype index = indexOf(state->scenes(), scene.id());
    if (index < 0)
        return false;
    state->modifyScenes([index, &change](QList<Scene>& scenes) { change(scenes[index]); });
    const Scene stored = state->scenes().at(index);
    setSelectedScene(stored);
    if (state->currentScene().id() == stored.id())
        state->setCurrentScene(stored);
    return true;
}

void ScenesSettingsContentModel::setSelectedScene(const Scene& scene)
{
    const bool movesAway = m_selectedScene && m_selectedScene->id() != scene.id();
    m_selectedScene = scene;
    m_grid.setSelectedId(scene.id());
    showAssociatedApps();
    Q_EMIT selectedSceneChanged();
    Q_EMIT isActiveChanged();
    if (movesAway)
        setIsEditingPrompt(false);
}

void ScenesSettingsContentModel::showAssociatedApps()
{
    const SettingsViewModel* const shell = this->shell();
    QList<ApplicationListModel::Row> rows;
    for (const QString& bundleId : m_selectedScene->associatedApps) {
        ApplicationListModel::Row row{.key = bundleId, .bundleId = bundleId};
        const std::optional<Workspace::InstalledApplication> installed =
            shell ? shell->workspace().installedApplication(bundleId) : std::nullopt;
        if (installed) {
            row.name = installed->name;
            if (installed->icon && !ApplicationIcon::resolve(*installed->icon).isNull())
                row.iconSource = *installed->icon;
        } else {
            row.name = ApplicationName::fromId(bundleId);
        }
        rows.append(row);
    }
    m_associatedApps.setRows(rows);
}

void ScenesSettingsContentModel::setShowingAddScene(bool showing)
{
    if (showing == m_showingAddScene)
        return;
    m_showingAddScene = showing;
    Q_EMIT showingAddSceneChanged();
}

void ScenesSettingsContentModel::setShowingAppPicker(bool showing)
{
    if (showing == m_showingAppPicker)
        return;
    m_showingAppPicker = showing;
    Q_EMIT showingAppPickerChanged();
}

void ScenesSettingsContentModel::setShowingDeleteConfirm(bool showing)
{
    if (showing == m_showingDeleteConfirm)
        return;
    m_showingDeleteConfirm = showing;
    Q_EMIT showingDeleteConfirmChanged();
}

void ScenesSettingsContentModel::setIsEditingPrompt(bool editing)
{
    if (editing == m_isEditingPrompt)
        return;
    m_isEditingPrompt = editing;
    Q_EMIT isEditingPromptChanged();
}

void ScenesSettingsContentModel::resetNewSceneFields()
{
    setNewSceneName(QString());
    setNewScenePrompt(QString());
    setNewSceneIcon(firstIcon);
}
