#pragma once

#include "FakeClock.h"
#include "FakeSecretStore.h"
#include "FakeUserDefaults.h"
#include "core/AppState.h"
#include "core/KeychainService.h"

// The shared state as a dictation finds it: both API keys in the key store, settings and counter in
// fake user defaults, and a clock the test sets. `log` receives the state's and the key store's lines.
struct AppStateWithKeys {
    static constexpr const char* deepgramKey = "dg-keychain-key";
    static constexpr const char* openRouterKey = "or-keychain-key";

    explicit AppStateWithKeys(SystemLog& log)
        : keychain(storeWithKeys(secrets), log), appState(defaults, keychain, clock, log)
    {
    }

    FakeUserDefaults defaults;
    FakeSecretStore secrets;
    KeychainService keychain;
    FakeClock clock;
    AppState appState;

private:
    static FakeSecretStore& storeWithKeys(FakeSecretStore& store)
    {
        store.items.insert(QStringLiteral("deepgramAPIKey"), deepgramKey);
        store.items.insert(QStringLiteral("openRouterAPIKey"), openRouterKey);
        return store;
    }
};
