#pragma once

#include "platform/OneShotTimers.h"

#include <QObject>

#include <chrono>
#include <memory>

class HotkeyManager;
class InputMonitoringGuideSurface;
class SystemLog;

// The guide that walks the user through the permission to watch every key, in a window of its own:
// opened once and brought forward after that, with a repeating timer while it is open. When the
// guide finds the permission granted, it closes and the hotkey monitor starts listening afresh. The
// guide is closed (no window, no timer) or open (both); closing the window with its own close button
// closes the guide too. Main thread only; everything given must outlive the controller.
class InputMonitoringGuideController : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds permissionCheckInterval{2000};

    struct Dependencies {
        InputMonitoringGuideSurface& surface;
        HotkeyManager& hotkeyManager;
        OneShotTimers& timers;
        SystemLog& log;
    };

    explicit InputMonitoringGuideController(Dependencies dependencies, QObject* parent = nullptr);
    ~InputMonitoringGuideController() override;

    // This edition watches the keys through the desktop's input extension, which asks for no
    // permission: there is nothing to check.
    void checkInputMonitoringPermission();
    // Opens the guide, or brings forward the window of the one that is open.
    void showInputMonitoringGuide();
    // (Re)starts the guide's repeating timer.
    void startPermissionCheckTimer();
    // Stops the timer and closes the window. Nothing when the guide is closed.
    void closePermissionGuide();

    bool isGuideOpen() const { return m_permissionWindow; }
    bool hasPermissionCheckTimer() const { return m_permissionCheckTimer != nullptr; }

private:
    void permissionGranted(quint64 guide);
    // Closes the guide when `guide` is the one open.
    void closeGuide(quint64 guide);

    Dependencies m_dependencies;
    // Whether the guide's window is open, and the number of the last guide opened.
    bool m_permissionWindow = false;
    quint64 m_openedGuides = 0;
    std::unique_ptr<OneShotTimers::Timer> m_permissionCheckTimer;
};
