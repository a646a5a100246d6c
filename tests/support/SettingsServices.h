#pragma once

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

#include <QTemporaryDir>

#include <chrono>
#include <memory>

// What the settings window works with: the real shared state, key service and notification
// center, on fake defaults, secret store, browser, timers and desktop. The key service has read both keys
// once, as the shared state's start does: a key put straight into `store` afterwards is not seen
// until the service writes that key. The pages' stores open a real database in a temporary folder; the
// file panels answer as the test says.
struct SettingsServices {
    // The stores' last jobs use the clock and the log.
    ~SettingsServices() { HistoryManager::waitForClosedStores(std::chrono::seconds(5)); }

    QString storeFolder() const { return storeDir.filePath(QStringLiteral("Sondrel")); }
    std::unique_ptr<HistoryManager> openStore()
    {
        return std::make_unique<HistoryManager>(clock, log, storeFolder(), QStringLiteral("en_US"));
    }
    auto storeFactory()
    {
        return [this] {
            return openStore();
        };
    }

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
