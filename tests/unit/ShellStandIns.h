#pragma once

#include "AppStateWithKeys.h"
#include "BackgroundWorkDone.h"
#include "FakeAacFileWriter.h"
#include "FakeAccessibilityTrust.h"
#include "FakeAlertPresenter.h"
#include "FakeAudioInput.h"
#include "FakeMicrophoneAccess.h"
#include "FakeOneShotTimers.h"
#include "FakeSoundPlayer.h"
#include "FakeStandardOutput.h"
#include "FakeSystemLog.h"
#include "FakeTrayIcon.h"
#include "FakeUrlOpener.h"
#include "FakeWorkspace.h"
#include "core/AudioRecorder.h"
#include "shell/PermissionController.h"
#include "shell/RecordingOverlay.h"
#include "shell/StatusIcon.h"

#include <QFile>
#include <QStringList>

// The overlay as the test sees it: each showing and hiding, in order.
class FakeRecordingOverlay final : public RecordingOverlay {
public:
    void show() override
    {
        calls.append(QStringLiteral("show"));
        shown = true;
    }
    void hide() override
    {
        calls.append(QStringLiteral("hide"));
        shown = false;
    }

    QStringList calls;
    bool shown = false;
};

// What the shell's controllers work with: the shared state with its keys, a real recorder over a
// fake microphone and encoder, the permission controller over fakes of the desktop, the tray icon,
// the overlay, the sounds and the alerts.
struct ShellStandIns {
    ~ShellStandIns()
    {
        // The files that the recorder's work still under way may open are among them then.
        waitForBackgroundWork();
        for (const QString& path : fileWriter.openedPaths)
            QFile::remove(path);
    }

    FakeSystemLog log;
    AppStateWithKeys state{log};
    AppState& appState = state.appState;
    FakeAudioInput audioInput;
    FakeAacFileWriter fileWriter;
    FakeMicrophoneAccess microphone;
    FakeStandardOutput standardOutput;
    AudioRecorder recorder{audioInput, fileWriter, microphone, standardOutput};
    FakeAccessibilityTrust accessibility;
    FakeAlertPresenter alerts;
    FakeUrlOpener urls;
    FakeTrayIcon tray;
    StatusIcon statusIcon{tray};
    FakeOneShotTimers timers;
    FakeWorkspace workspace;
    FakeSoundPlayer sounds;
    FakeRecordingOverlay overlay;
    PermissionController permissions{{.appState = appState,
                                      .recorder = recorder,
                                      .microphone = microphone,
                                      .accessibility = accessibility,
                                      .alerts = alerts,
                                      .urls = urls,
                                      .statusIcon = statusIcon,
                                      .timers = timers,
                                      .log = log}};
};
