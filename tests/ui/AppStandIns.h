#pragma once

#include "BackgroundWorkDone.h"
#include "FakeAacFileWriter.h"
#include "FakeAccessibility.h"
#include "FakeAccessibilityTrust.h"
#include "FakeAlertPresenter.h"
#include "FakeAudioInput.h"
#include "FakeClock.h"
#include "FakeDesktopDisplay.h"
#include "FakeFilePanels.h"
#include "FakeKeyEventMonitor.h"
#include "FakeKeyEventSynthesizer.h"
#include "FakeMicrophoneAccess.h"
#include "FakeMouseDownMonitor.h"
#include "FakeOneShotTimers.h"
#include "FakePasteboard.h"
#include "FakeSecretStore.h"
#include "FakeSingleInstance.h"
#include "FakeSoundPlayer.h"
#include "FakeStandardOutput.h"
#include "FakeSystemLog.h"
#include "FakeTrayIcon.h"
#include "FakeUrlOpener.h"
#include "FakeUserDefaults.h"
#include "FakeWorkspace.h"
#include "app/Platform.h"
#include "core/KeychainService.h"
#include "core/OnboardingManager.h"

#include <QFile>

// The platform as the delegate's tests play it: every service a stand-in that records what it was
// asked, a microphone that records nothing, and a tray at the top right of the screen.
struct AppStandIns {
    AppStandIns() { tray.iconGeometry = QRect(1240, 0, 24, 24); }
    ~AppStandIns()
    {
        // The key service's reads and stores still under way run on `secrets`, and a recorder's last
        // stop on the microphone and the encoder; on a busy machine they may not even have started.
        waitForBackgroundWork();
        for (const QString& path : fileWriter.openedPaths)
            QFile::remove(path);
    }

    Platform platform()
    {
        return {.log = log,
                .defaults = defaults,
                .clock = clock,
                .keychain = keychain,
                .onboarding = onboarding,
                .standardOutput = standardOutput,
                .audioInput = audioInput,
                .fileWriter = fileWriter,
                .microphone = microphone,
                .pasteboard = pasteboard,
                .keys = keys,
                .accessibility = accessibility,
                .workspace = workspace,
                .keyMonitor = keyMonitor,
                .mouseMonitor = mouseMonitor,
                .accessibilityTrust = accessibilityTrust,
                .alerts = alerts,
                .sounds = sounds,
                .urls = urls,
                .tray = tray,
                .timers = timers,
                .filePanels = filePanels,
                .instance = instance,
                .display = display};
    }

    FakeSystemLog log;
    FakeFilePanels filePanels;
    FakeUserDefaults defaults;
    FakeClock clock;
    FakeSecretStore secrets;
    KeychainService keychain{secrets, log};
    OnboardingManager onboarding{defaults};
    FakeStandardOutput standardOutput;
    FakeAudioInput audioInput;
    FakeAacFileWriter fileWriter;
    FakeMicrophoneAccess microphone;
    FakePasteboard pasteboard;
    FakeKeyEventSynthesizer keys;
    FakeAccessibility accessibility;
    FakeWorkspace workspace;
    FakeKeyEventMonitor keyMonitor;
    FakeMouseDownMonitor mouseMonitor;
    FakeAccessibilityTrust accessibilityTrust;
    FakeAlertPresenter alerts;
    FakeSoundPlayer sounds;
    FakeUrlOpener urls;
    FakeTrayIcon tray;
    FakeOneShotTimers timers;
    FakeSingleInstance instance;
    FakeDesktopDisplay display;
};
