#pragma once

#include "ui/settings/SettingsTab.h"
#include "ui/settings/SettingsTabListModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class AppState;
class FilePanels;
class HistoryManager;
class KeychainService;
class NotificationCenter;
class OneShotTimers;
class SystemLog;
class UrlOpener;
class Workspace;

// The settings window's shell: the selected page, and what must outlive a page switch, namely the
// two API-key texts as typed and whether each is shown in plain. The pages are built anew at every
// switch; each page's model reaches the shared services through this one.
//
// The host makes one model per settings window, on the main thread, and the view with it:
//   view qrc:/Sondrel/settings/SettingsView.qml, made with
//   createWithInitialProperties({{"model", QVariant::fromValue(model)}}), 700 x 500.
// The view reads the stored keys when it is made. The host deletes the view before the model; every
// service handed in must outlive the model.
class SettingsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings window's host makes its model.")
    Q_PROPERTY(SettingsTab selectedTab READ selectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(SettingsTabListModel* tabs READ tabs CONSTANT)
    Q_PROPERTY(QString apiKey READ apiKey WRITE setApiKey NOTIFY apiKeyChanged)
    Q_PROPERTY(QString deepgramAPIKey READ deepgramAPIKey WRITE setDeepgramAPIKey NOTIFY deepgramAPIKeyChanged)
    Q_PROPERTY(bool showingAPIKey READ showingAPIKey WRITE setShowingAPIKey NOTIFY showingAPIKeyChanged)
    Q_PROPERTY(bool showingDeepgramAPIKey READ showingDeepgramAPIKey WRITE setShowingDeepgramAPIKey NOTIFY
                   showingDeepgramAPIKeyChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    // Opens a new store object for one operation of a page: the snippet and vocabulary pages open one
    // for every load and every change. It may throw, and it may return nothing. A store may still
    // finish its jobs after the page that opened it is gone (see HistoryManager::waitForClosedStores).
    using StoreFactory = std::function<std::unique_ptr<HistoryManager>()>;

    // What the pages work with. Each reference must outlive the model; the log must also outlive every
    // store a page opened and every task a page started.
    struct Services {
        AppState& appState;
        KeychainService& keychain;
        NotificationCenter& notifications;
        UrlOpener& urlOpener;
        OneShotTimers& timers;
        StoreFactory openStore;
        // Choose the files that the vocabulary page exports to and imports from.
        FilePanels& filePanels;
        Workspace& workspace;
        // Where a page writes the failures it shows nobody.
        SystemLog& log;
    };

    explicit SettingsViewModel(Services services, QObject* parent = nullptr);

    SettingsTab selectedTab() const { return m_selectedTab; }
    SettingsTabListModel* tabs() { return &m_tabs; }

    // The sidebar's choice. Choosing the page shown changes nothing.
    void selectTab(SettingsTab tab);
    // The same by raw value; a text that names no tab changes nothing.
    Q_INVOKABLE void selectTab(const QString& rawValue);

    // The OpenRouter key's text as typed on the API page.
    QString apiKey() const { return m_apiKey; }
    void setApiKey(const QString& key);
    QString deepgramAPIKey() const { return m_deepgramAPIKey; }
    void setDeepgramAPIKey(const QString& key);
    bool showingAPIKey() const { return m_showingAPIKey; }
    void setShowingAPIKey(bool showing);
    bool showingDeepgramAPIKey() const { return m_showingDeepgramAPIKey; }
    void setShowingDeepgramAPIKey(bool showing);

    // Fills both key texts from the key store, which answers later; the view asks when it appears.
    // A stored key that is missing or unreadable gives an empty text. A text the user edits before
    // the store answers is kept. The show flags stay as they are.
    Q_INVOKABLE void loadAPIKey();

    // A fixed text, whatever the installed version says.
    static QString versionText() { return QStringLiteral("v1.0.0"); }

    AppState& appState() const { return m_services.appState; }
    KeychainService& keychain() const { return m_services.keychain; }
    NotificationCenter& notifications() const { return m_services.notifications; }
    UrlOpener& urlOpener() const { return m_services.urlOpener; }
    OneShotTimers& timers() const { return m_services.timers; }
    const StoreFactory& openStore() const { return m_services.openStore; }
    FilePanels& filePanels() const { return m_services.filePanels; }
    Workspace& workspace() const { return m_services.workspace; }
    SystemLog& log() const { return m_services.log; }

Q_SIGNALS:
    void selectedTabChanged();
    void apiKeyChanged();
    void deepgramAPIKeyChanged();
    void showingAPIKeyChanged();
    void showingDeepgramAPIKeyChanged();

private:
    Services m_services;

    SettingsTab m_selectedTab = SettingsTab::general;
    SettingsTabListModel m_tabs;
    QString m_apiKey;
    QString m_deepgramAPIKey;
    // How often each text was set since the model was made: a key read that began before an edit
    // does not overwrite it.
    quint64 m_apiKeyEdits = 0;
    quint64 m_deepgramAPIKeyEdits = 0;
    bool m_showingAPIKey = false;
    bool m_showingDeepgramAPIKey = false;
};
