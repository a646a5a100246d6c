#include "app/LinuxPlatform.h"

#include "app/TrayIconPainter.h"
#include "core/KeychainService.h"
#include "core/OnboardingManager.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

QSettingsUserDefaults makeDefaults(const QString& file)
{
    return file.isEmpty() ? QSettingsUserDefaults() : QSettingsUserDefaults(file);
}

} // namespace

LinuxPlatform::LinuxPlatform(const Options& options)
    : m_defaults(makeDefaults(options.settingsFile)),
      m_secrets(std::make_shared<LibsecretSecretStore>(KeychainService::serviceName())),
      m_audioInput(options.audioServer), m_microphone(options.audioServer),
      m_sounds(QStringLiteral(":/sounds"), options.audioServer), m_tray(&TrayIconPainter::icon)
{
    KeychainService::setSharedBackend(m_secrets, m_log);
    OnboardingManager::setSharedBackend(m_defaults);
}

LinuxPlatform::~LinuxPlatform()
{
    OnboardingManager::releaseSharedBackend();
    // The program's end has waited for the key store's work by now: what is still under way waits on a
    // keyring that has not answered (an unlock prompt left open, a stalled service) and keeps the store
    // it holds, never to come back.
    if (!KeychainService::releaseSharedBackend())
        m_log.write(QStringLiteral("[Keychain] Quit while the key store was still busy"));
}

Platform LinuxPlatform::platform()
{
    return {
        .log = m_log,
        .defaults = m_defaults,
        .clock = m_clock,
        .keychain = KeychainService::shared(),
        .onboarding = OnboardingManager::shared(),
        .standardOutput = m_standardOutput,
        .audioInput = m_audioInput,
        .fileWriter = m_fileWriter,
        .microphone = m_microphone,
        .pasteboard = m_pasteboard,
        .keys = m_keys,
        .accessibility = m_accessibility,
        .workspace = m_workspace,
        .keyMonitor = m_keyMonitor,
        .mouseMonitor = m_mouseMonitor,
        .accessibilityTrust = m_accessibilityTrust,
        .alerts = m_alerts,
        .sounds = m_sounds,
        .urls = m_urls,
        .tray = m_tray,
        .timers = m_timers,
        .filePanels = m_filePanels,
        .instance = m_instance,
        .display = m_display,
    };
}

bool LinuxPlatform::isOwnWindow(quint64 windowId)
{
    for (QWindow* window : QGuiApplication::allWindows()) {
        // winId() would make a native window for one that has none yet.
        if (window->handle() && window->winId() == windowId)
            return true;
    }
    return false;
}
