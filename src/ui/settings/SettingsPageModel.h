#pragma once

#include "core/AppState.h"
#include "platform/DetachedTask.h"
#include "ui/settings/PageStore.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class SettingsViewModel;
class SystemLog;

// What every settings page's model shares: the window's model, through which it reaches the shared
// state and services. A page declares its model in QML, so the model lives and dies with the page,
// and with it everything the model started (timers, answers still to come):
//
//     GeneralSettingsContent { model: GeneralSettingsContentModel { shell: view.model } }
//
// Until `shell` is set the model shows the initial state of its page and does nothing.
class SettingsPageModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_MOC_INCLUDE("ui/settings/SettingsViewModel.h")
    Q_PROPERTY(SettingsViewModel* shell READ shell WRITE setShell NOTIFY shellChanged REQUIRED)

public:
    explicit SettingsPageModel(QObject* parent = nullptr);

    SettingsViewModel* shell() const { return m_shell; }
    void setShell(SettingsViewModel* shell);

Q_SIGNALS:
    void shellChanged();
    // The shared settings record changed, or the page appeared with a shell.
    void settingsChanged();

protected:
    // The shared state, or nothing before the shell is set.
    AppState* appState() const;
    // The settings record, or the defaults before the shell is set.
    AppSettings settings() const;
    // Changes one field of the shared settings in place, then saves the record: one write per change.
    // Does nothing before the shell is set.
    template <typename Change> void writeSettings(Change&& change);

    // Where the page writes the failures it shows nobody: the program's log, or a log that keeps
    // nothing before the shell is set.
    SystemLog& log() const;
    // The page's way to its store for one operation, its log lines headed by `component`; before the
    // shell is set there is no store to open.
    PageStore pageStore(const QString& component) const;
    // Lets `task` run on by itself: what escapes it is logged as "<context> failed: ...".
    template <typename T> void detach(QCoro::Task<T>&& task, const QString& context) const
    {
        startDetached(std::move(task), log(), context);
    }

    // The page comes on screen with this shell: read what the page shows and follow its changes.
    // Connections made with `context` as their context end when the shell changes.
    virtual void appear(SettingsViewModel& shell, QObject& context) = 0;

private:
    friend class SettingsFieldPicker;

    QPointer<SettingsViewModel> m_shell;
    // Owns the connections to the current shell.
    std::unique_ptr<QObject> m_connections;
};

template <typename Change> void SettingsPageModel::writeSettings(Change&& change)
{
    AppState* const state = appState();
    if (!state)
        return;
    state->modifySettings(std::forward<Change>(change));
    state->saveSettings();
}
