#pragma once

#include "BackgroundWorkDone.h"
#include "FakeAccessibilityTrust.h"
#include "FakeClock.h"
#include "FakeMicrophoneAccess.h"
#include "FakeSecretStore.h"
#include "FakeSystemLog.h"
#include "FakeUrlOpener.h"
#include "FakeUserDefaults.h"
#include "RunTask.h"
#include "core/AppState.h"
#include "core/KeychainService.h"
#include "core/OnboardingManager.h"
#include "ui/onboarding/OnboardingViewModel.h"

#include <QCoreApplication>

#include <memory>

// What the first-run wizard works with, on fakes: the shared state, a key service of the wizard's own
// over the same in-memory key store, the onboarding flag in the state's user defaults, and the
// microphone, the accessibility trust and the browser.
struct OnboardingStandIns {
    // The key services' reads and stores still under way run on `secrets`.
    ~OnboardingStandIns() { waitForBackgroundWork(); }

    std::unique_ptr<OnboardingViewModel> makeModel() { return makeModel(microphone); }
    std::unique_ptr<OnboardingViewModel> makeModel(MicrophoneAccess& access)
    {
        return std::make_unique<OnboardingViewModel>(appState,
                                                     OnboardingViewModel::Services{.microphone = access,
                                                                                   .accessibility = accessibility,
                                                                                   .urlOpener = urlOpener,
                                                                                   .keychain = keychain,
                                                                                   .onboarding = onboarding,
                                                                                   .log = log});
    }

    // Waits until the key store has done every read and store asked so far, and the answers have been
    // heard: the store's work runs on `secrets`, which must outlive it.
    void settleKeyStore()
    {
        runTask(keychain.fetchDeepgramAPIKey());
        runTask(keychain.fetchOpenRouterAPIKey());
        waitForBackgroundWork();
        QCoreApplication::processEvents();
    }

    FakeUserDefaults defaults;
    FakeSecretStore secrets;
    FakeSystemLog log;
    // The state's own key service may read the store as it is made; the wizard's reads it only when asked,
    // so that keys a test puts in the store first are found.
    KeychainService stateKeychain{secrets, log};
    FakeClock clock;
    AppState appState{defaults, stateKeychain, clock, log};
    KeychainService keychain{secrets, log};
    OnboardingManager onboarding{defaults};
    FakeMicrophoneAccess microphone;
    FakeAccessibilityTrust accessibility;
    FakeUrlOpener urlOpener;
};
