#pragma once

#include "FakeClock.h"
#include "FakeOneShotTimers.h"
#include "FakeSecretStore.h"
#include "FakeSystemLog.h"
#include "FakeUrlOpener.h"
#include "FakeUserDefaults.h"
#include "FakeWorkspace.h"
#include "core/AppState.h"
#include "core/KeychainService.h"
#include "core/NotificationCenter.h"

// What the settings window works with: the real shared state, key service and notification
// center, on fake defaults, secret store, browser, timers and desktop. The key service has read both keys
// once, as the shared state's start does: a key put straight into `store` afterwards is not seen
// until the service writes that key.
struct SettingsServices {
    FakeUserDefaults defaults;
    FakeSecretStore store;
    FakeSystemLog log;
    FakeClock clock;
    FakeUrlOpener urlOpener;
    FakeOneShotTimers timers;
    FakeWorkspace workspace;
    KeychainService keychain{store, log};
    AppState appState{defaults, keychain, clock, log};
    NotificationCenter notifications;
};
