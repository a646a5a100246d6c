#pragma once

#include "core/Scene.h"
#include "ui/scenes/AppPickerModel.h"
#include "ui/scenes/ApplicationListModel.h"
#include "ui/scenes/RunningApp.h"
#include "ui/scenes/SceneGridModel.h"
#include "ui/settings/SettingsPageModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The Scenes page: the grid of scenes with the page's selection, the add sheet's fields, the details
// of the selected scene (active or not, its prompt and the prompt editor, deletion with its
// confirmation) and its associated applications with the "Add App" picker. Every change goes to the
// shared scene list, which stores itself.
//
// The selection is a copy of a scene, taken again after every change the page makes. When the page
// changes the active scene's prompt or applications, the active scene takes the change too, so the
// next dictation uses what was just saved. Selecting another scene, or deleting one, ends the prompt
// editor, so that text typed for one scene is never saved into another.
class ScenesSettingsContentModel : public SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SceneGridModel* scenes READ sceneGrid CONSTANT)
    Q_PROPERTY(QStringList availableIcons READ availableIcons CONSTANT)

    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedSceneChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectedSceneChanged)
    Q_PROPERTY(QString selectedIcon READ selectedIcon NOTIFY selectedSceneChanged)
    Q_PROPERTY(bool selectedIsBuiltIn READ selectedIsBuiltIn NOTIFY selectedSceneChanged)
    Q_PROPERTY(QString promptText READ promptText NOTIFY selectedSceneChanged)
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
    Q_PROPERTY(QString activeButtonTitle READ activeButtonTitle NOTIFY isActiveChanged)
    Q_PROPERTY(QString activeButtonSymbol READ activeButtonSymbol NOTIFY isActiveChanged)
    Q_PROPERTY(ApplicationListModel* associatedApps READ associatedAppList CONSTANT)
    Q_PROPERTY(AppPickerModel* appPicker READ appPicker CONSTANT)

    Q_PROPERTY(bool showingAddScene READ showingAddScene NOTIFY showingAddSceneChanged)
    Q_PROPERTY(bool showingAppPicker READ showingAppPicker NOTIFY showingAppPickerChanged)
    Q_PROPERTY(bool showingDeleteConfirm READ showingDeleteConfirm NOTIFY showingDeleteConfirmChanged)
    Q_PROPERTY(QString deleteConfirmMessage READ deleteConfirmMessage NOTIFY selectedSceneChanged)

    Q_PROPERTY(QString newSceneName READ newSceneName WRITE setNewSceneName NOTIFY newSceneNameChanged)
    Q_PROPERTY(QString newScenePrompt READ newScenePrompt WRITE setNewScenePrompt NOTIFY newScenePromptChanged)
    Q_PROPERTY(QString newSceneIcon READ newSceneIcon WRITE setNewSceneIcon NOTIFY newSceneIconChanged)
    Q_PROPERTY(bool canCreateScene READ canCreateScene NOTIFY newSceneNameChanged)

    Q_PROPERTY(QString editingPrompt READ editingPrompt WRITE setEditingPrompt NOTIFY editingPromptChanged)
    Q_PROPERTY(bool isEditingPrompt READ isEditingPrompt NOTIFY isEditingPromptChanged)

public:
    explicit ScenesSettingsContentModel(SettingsViewModel* shell = nullptr, QObject* parent = nullptr);

    SceneGridModel* sceneGrid() { return &m_grid; }
    // The icons the add sheet offers; the first is the new scene's icon until another is chosen.
    static QStringList availableIcons();

    const std::optional<Scene>& selectedScene() const { return m_selectedScene; }
    bool hasSelection() const { return m_selectedScene.has_value(); }
    QString selectedName() const;
    QString selectedIcon() const;
    bool selectedIsBuiltIn() const;
    // The selected scene's prompt, or a note that it has none.
    QString promptText() const;
    // The selected scene is the shared current scene.
    bool isActive() const;
    QString activeButtonTitle() const;
    QString activeButtonSymbol() const;
    // The selected scene's applications as tags: each one's installed name, else the last
    // dot-separated piece of its id, with its icon where it has one.
    ApplicationListModel* associatedAppList() { return &m_associatedApps; }
    AppPickerModel* appPicker() { return &m_appPicker; }
    // The running applications as the last refresh found them.
    const QList<RunningApp>& runningApps() const { return m_runningApps; }

    bool showingAddScene() const { return m_showingAddScene; }
    bool showingAppPicker() const { return m_showingAppPicker; }
    bool showingDeleteConfirm() const { return m_showingDeleteConfirm; }
    QString deleteConfirmMessage() const;

    QString newSceneName() const { return m_newSceneName; }
    void setNewSceneName(const QString& name);
    QString newScenePrompt() const { return m_newScenePrompt; }
    void setNewScenePrompt(const QString& prompt);
    QString newSceneIcon() const { return m_newSceneIcon; }
    void setNewSceneIcon(const QString& icon);
    // A name of any character, blanks included, may be created.
    bool canCreateScene() const { return !m_newSceneName.isEmpty(); }

    QString editingPrompt() const { return m_editingPrompt; }
    void setEditingPrompt(const QString& prompt);
    bool isEditingPrompt() const { return m_isEditingPrompt; }

    // A tile was clicked, or its menu's "Edit" chosen: its scene becomes the selection.
    Q_INVOKABLE void selectScene(const QString& sceneId);

    Q_INVOKABLE void openAddScene();
    // The sheet's "Create Scene": a new scene of the typed name, prompt (none when empty) and icon, at
    // the end of the list and selected; the sheet's fields start afresh and it closes.
    Q_INVOKABLE void createScene();
    // The sheet's "Cancel" and its close button: the fields start afresh and the sheet closes.
    Q_INVOKABLE void cancelAddScene();
    // The sheet went away by Escape or with its window, which counts as Cancel.
    Q_INVOKABLE void dismissAddScene();

    Q_INVOKABLE void setAsActive();

    Q_INVOKABLE void editPrompt();
    Q_INVOKABLE void cancelPromptEdit();
    // Writes the open editor's text, exactly as typed, as the selected scene's prompt (none when empty).
    Q_INVOKABLE void savePrompt();

    // The trash button: asks whether to delete the selected scene.
    Q_INVOKABLE void askToDelete();
    // A tile's "Delete": selects that scene and asks the same.
    Q_INVOKABLE void askToDeleteScene(const QString& sceneId);
    // The confirmation's "Delete": removes the selected scene; when it was the current scene, the
    // first other scene becomes current. The current scene is then selected.
    Q_INVOKABLE void deleteScene();
    // The confirmation's "Cancel", Escape or its window closing.
    Q_INVOKABLE void dismissDeleteConfirm();

    // "Add App": the running applications are read again and the picker opens over them.
    Q_INVOKABLE void openAppPicker();
    // A picker row: its application joins the selected scene's, unless already there; the picker closes.
    Q_INVOKABLE void chooseApp(const QString& bundleId);
    Q_INVOKABLE void closeAppPicker();
    // A tag's remove button: every entry of that id leaves the selected scene's applications.
    Q_INVOKABLE void removeApp(const QString& bundleId);

    // The page's window went away: the add sheet counts as cancelled, the confirmation as answered
    // "Cancel", and the picker closes.
    Q_INVOKABLE void windowClosed();

Q_SIGNALS:
    void selectedSceneChanged();
    void isActiveChanged();
    void showingAddSceneChanged();
    void showingAppPickerChanged();
    void showingDeleteConfirmChanged();
    void newSceneNameChanged();
    void newScenePromptChanged();
    void newSceneIconChanged();
    void editingPromptChanged();
    void isEditingPromptChanged();

protected:
    void appear(SettingsViewModel& shell, QObject& context) override;

private:
    // Selects the stored scene of that id; false when there is none.
    bool select(const QUuid& id);
    void refreshRunningApps();
    void addApp(const QString& bundleId, const Scene& scene);
    void removeApp(const QString& bundleId, const Scene& scene);
    void savePrompt(const Scene& scene);
    void deleteScene(const Scene& scene);
    // Changes the stored scene of `scene`'s id, then selects it as it now stands and, when it is the
    // current scene, makes the change reach the current scene too. Nothing when it is not stored.
    template <typename Change> bool changeStoredScene(const Scene& scene, Change&& change);

    void setSelectedScene(const Scene& scene);
    void showAssociatedApps();
    void setShowingAddScene(bool showing);
    void setShowingAppPicker(bool showing);
    void setShowingDeleteConfirm(bool showing);
    void setIsEditingPrompt(bool editing);
    void resetNewSceneFields();

    SceneGridModel m_grid;
    std::optional<Scene> m_selectedScene;
    bool m_showingAppPicker = false;
    bool m_showingAddScene = false;
    bool m_showingDeleteConfirm = false;
    QList<RunningApp> m_runningApps;
    QString m_newSceneName;
    QString m_newScenePrompt;
    QString m_newSceneIcon;
    QString m_editingPrompt;
    bool m_isEditingPrompt = false;
    ApplicationListModel m_associatedApps;
    AppPickerModel m_appPicker;
};
