#pragma once

#include "BackgroundWorkDone.h"
#include "FakeClock.h"
#include "FakeFilePanels.h"
#include "FakeOneShotTimers.h"
#include "FakeSecretStore.h"
#include "FakeSystemLog.h"
#include "FakeUrlOpener.h"
#include "FakeUserDefaults.h"
#include "FakeWorkspace.h"
#include "core/AppState.h"
#include "core/KeychainService.h"
#include "core/NotificationCenter.h"
#include "services/storage/HistoryManager.h"
#include "ui/settings/SettingsViewModel.h"

#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>

// What the settings window works with: the real shared state, key service and notification
// center, on fake defaults, secret store, browser, timers and desktop. The key service has read both keys
// once, as the shared state's start does: a key put straight into `store` afterwards is not seen
// until the service writes that key. The pages' stores open a real database in a temporary folder; the
// file panels answer as the test says.
struct SettingsServices {
    // The stores' last jobs use the clock and the log; the key service's reads and stores still under
    // way run on `store`.
    ~SettingsServices() { waitForBackgroundWork(); }

    QString storeFolder() const { return storeDir.filePath(QStringLiteral("Sondrel")); }
    std::unique_ptr<HistoryManager> openStore()
    {
        return std::make_unique<CountedStore>(openStores, clock, log, storeFolder());
    }
    auto storeFactory()
    {
        return [this] {
            return openStore();
        };
    }

    // What a settings window is made with here: these services, with the pages' stores from `openStores`
    // (this folder's when none is given) and the desktop `desktop` (the fake one when none is given).
    SettingsViewModel::Services settingsServices(SettingsViewModel::StoreFactory openStores = {},
                                                 Workspace* desktop = nullptr)
    {
        return {.appState = appState,
                .keychain = keychain,
                .notifications = notifications,
                .urlOpener = urlOpener,
                .timers = timers,
                .openStore = openStores ? std::move(openStores) : SettingsViewModel::StoreFactory(storeFactory()),
                .filePanels = filePanels,
                .workspace = desktop ? *desktop : workspace,
                .log = log};
    }

    // Runs the event loop until every store opened here is gone and has closed its file: the work of a
    // page that went, which still holds its stores until its last answer arrives, has then ended.
    // HistoryManager::waitForClosedStores alone does not know of stores that are still held.
    bool storesClosed()
    {
        return QTest::qWaitFor([this] { return openStores == 0; }, 5000) &&
               HistoryManager::waitForClosedStores(std::chrono::seconds(5));
    }

    // A store that counts itself while it exists; stores are made and dropped on the test's thread.
    class CountedStore : public HistoryManager {
    public:
        CountedStore(int& count, const Clock& clock, SystemLog& log, const QString& folder)
            : HistoryManager(clock, log, folder, QStringLiteral("en_US")), m_count(count)
        {
            ++m_count;
        }
        ~CountedStore() override { --m_count; }

        CountedStore(const CountedStore&) = delete;
        CountedStore& operator=(const CountedStore&) = delete;

    private:
        int& m_count;
    };

    int openStores = 0;
    QTemporaryDir storeDir;
    FakeUserDefaults defaults;
    FakeSecretStore store;
    FakeSystemLog log;
    FakeClock clock;
    FakeUrlOpener urlOpener;
    FakeOneShotTimers timers;
    FakeFilePanels filePanels;
    FakeWorkspace workspace;
    KeychainService keychain{store, log};
    AppState appState{defaults, keychain, clock, log};
    NotificationCenter notifications;
};
