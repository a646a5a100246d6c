#pragma once

#include "app/Platform.h"
#include "platform/QtOneShotTimers.h"
#include "platform/linux/AtspiAccessibility.h"
#include "platform/linux/DesktopUrlOpener.h"
#include "platform/linux/FfmpegAacFileWriter.h"
#include "platform/linux/LibsecretSecretStore.h"
#include "platform/linux/ProcessStandardOutput.h"
#include "platform/linux/PulseAudioInput.h"
#include "platform/linux/PulseMicrophoneAccess.h"
#include "platform/linux/PulseSoundPlayer.h"
#include "platform/linux/QClipboardPasteboard.h"
#include "platform/linux/QFileDialogFilePanels.h"
#include "platform/linux/QMessageBoxAlertPresenter.h"
#include "platform/linux/QSettingsUserDefaults.h"
#include "platform/linux/QSystemTrayIconTray.h"
#include "platform/linux/SyntheticKeyEvents.h"
#include "platform/linux/SyslogSystemLog.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/X11DesktopDisplay.h"
#include "platform/linux/X11DisplaySingleInstance.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/XInput2KeyEventMonitor.h"
#include "platform/linux/XInput2MouseDownMonitor.h"
#include "platform/linux/XTestAccessibilityTrust.h"
#include "platform/linux/XTestKeyEventSynthesizer.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The Linux desktop's services (X11, PulseAudio, the Secret Service, the desktop's programs) as the
// program's platform. It gives the process-wide key store its secret store and the process-wide
// onboarding flag its user defaults for its own lifetime. Needs a QApplication on an X11 display.
class LinuxPlatform {
public:
    struct Options {
        // Empty: the desktop's usual settings file.
        QString settingsFile;
        // libpulse's address of the audio server; empty: the session's own.
        QByteArray audioServer;
    };

    explicit LinuxPlatform(const Options& options = {});
    ~LinuxPlatform();
    LinuxPlatform(const LinuxPlatform&) = delete;
    LinuxPlatform& operator=(const LinuxPlatform&) = delete;

    Platform platform();

    // Whether a window of this process is the one with this native id.
    static bool isOwnWindow(quint64 windowId);

    QSystemTrayIconTray& tray() { return m_tray; }
    XInput2KeyEventMonitor& keyMonitor() { return m_keyMonitor; }

private:
    SyslogSystemLog m_log;
    QSettingsUserDefaults m_defaults;
    SystemClock m_clock;
    // Shared with the key store's work on the thread pool, which may still wait on the keyring at quit.
    std::shared_ptr<LibsecretSecretStore> m_secrets;
    ProcessStandardOutput m_standardOutput;
    PulseAudioInput m_audioInput;
    FfmpegAacFileWriter m_fileWriter;
    PulseMicrophoneAccess m_microphone;
    QClipboardPasteboard m_pasteboard;
    // The paste's own keys, which the hotkey monitor must not hear: shared by both, and outlives them.
    SyntheticKeyEvents m_ownKeys;
    XTestKeyEventSynthesizer m_keys{m_ownKeys};
    XInput2KeyEventMonitor m_keyMonitor{m_ownKeys};
    AtspiAccessibility m_accessibility;
    X11Workspace m_workspace;
    XInput2MouseDownMonitor m_mouseMonitor{&LinuxPlatform::isOwnWindow};
    XTestAccessibilityTrust m_accessibilityTrust{m_keys};
    QMessageBoxAlertPresenter m_alerts;
    PulseSoundPlayer m_sounds;
    DesktopUrlOpener m_urls{m_log};
    QSystemTrayIconTray m_tray;
    QtOneShotTimers m_timers;
    QFileDialogFilePanels m_filePanels;
    X11DisplaySingleInstance m_instance;
    X11DesktopDisplay m_display;
};
