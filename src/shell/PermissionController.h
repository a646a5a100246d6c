#pragma once

#include "platform/AlertPresenter.h"
#include "platform/OneShotTimers.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class AccessibilityTrust;
class AppState;
class AudioRecorder;
class MicrophoneAccess;
class StatusIcon;
class SystemLog;
class UrlOpener;

// The access the program needs and how it asks for it: the microphone (checked at every recording,
// requested at start-up, shown by the tray icon) and the trust that lets the paste's synthetic keys
// reach other applications. Main thread only.
class PermissionController : public QObject {
    Q_OBJECT

public:
    static constexpr const char* microphoneSettingsURL =
        "x-apple.systempreferences:com.apple.preference.security?Privacy_Microphone";
    static constexpr const char* privacySettingsURL = "x-apple.systempreferences:com.apple.preference.security?Privacy";
    // How long after the microphone alert sent the user to the settings the icon looks again.
    static constexpr std::chrono::milliseconds iconRefreshDelay{3000};

    // Everything given must outlive the controller.
    struct Dependencies {
        AppState& appState;
        AudioRecorder& recorder;
        MicrophoneAccess& microphone;
        AccessibilityTrust& accessibility;
        AlertPresenter& alerts;
        UrlOpener& urls;
        StatusIcon& statusIcon;
        OneShotTimers& timers;
        SystemLog& log;
    };

    explicit PermissionController(Dependencies dependencies, QObject* parent = nullptr);
    ~PermissionController() override;

    static AlertPresenter::Alert microphonePermissionAlert();
    // The alert for the access named `name` ("Microphone").
    static AlertPresenter::Alert permissionAlert(const QString& name);

    // Whether the program may record now; asks the user nothing.
    [[nodiscard]] QCoro::Task<bool> checkMicrophonePermission();
    // Shows the microphone access in the tray icon, unless a recording runs: the icon then shows that.
    [[nodiscard]] QCoro::Task<> updateStatusIconForPermissions();
    // The start-up check: requests the microphone without waiting for the answer (which then shows in
    // the icon, and in an alert when refused), and checks the accessibility trust with the desktop's
    // prompt.
    void checkPermissions();
    // Queues the alert shown when a recording is refused for lack of microphone access. Its "Open
    // Settings" opens the microphone settings and looks at the access again 3 seconds later.
    void showMicrophonePermissionAlert();
    // Shows the alert for the access named `name`; its "Open Settings" opens the privacy settings.
    // Ends once the user answered.
    [[nodiscard]] QCoro::Task<> showPermissionAlert(QString name);

private:
    [[nodiscard]] QCoro::Task<> requestMicrophoneAccess();
    [[nodiscard]] QCoro::Task<> runMicrophonePermissionAlert();
    void showMicrophoneAccess(bool authorized);

    Dependencies m_dependencies;
    std::unique_ptr<OneShotTimers::Timer> m_iconRefresh;
};
