#pragma once

#include "app/Platform.h"
#include "app/WindowSlot.h"
#include "core/AppState.h"
#include "core/NotificationCenter.h"
#include "core/ProcessingPipeline.h"
#include "platform/OneShotTimers.h"
#include "services/APIConfig.h"
#include "services/storage/HistoryManager.h"
#include "shell/StatusIcon.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class AudioRecorder;
class DictationController;
class HotkeyManager;
class InputMonitoringGuideController;
class InputMonitoringGuideWindow;
class PermissionController;
class PopoverController;
class PopoverWindow;
class QQmlEngine;
class QQuickWindow;
class RecordingOverlayWindow;
class TextInsertionService;
class ViewFactory;

// The composition root: builds the program over the platform's services in its fixed start-up order
// and owns everything it builds: the shared state, the recorder, the pipeline, the hotkey monitor,
// the tray icon's popover, the overlay and every window. Main thread only; needs a QApplication and
// the Sondrel QML module.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    // Where the dictation's services and files are: the build's service addresses and the user's
    // data folder, unless a test points them elsewhere.
    struct Options {
        QString deepgramBaseURL = APIConfig::deepgramBaseURL();
        QString openRouterBaseURL = APIConfig::openRouterBaseURL();
        // The history store's folder, for the dictations and the history window.
        QString databaseFolder = HistoryManager::defaultDatabaseFolder();
        QString keptRecordingsFolder = ProcessingPipeline::defaultKeptRecordingsFolder();
    };

    // Makes the shared state (which loads the settings, the scenes and today's count); nothing else
    // happens before launching has finished.
    explicit AppDelegate(Platform platform);
    AppDelegate(Platform platform, Options options);
    ~AppDelegate() override;

    // The start-up sequence, once the event loop runs.
    void applicationDidFinishLaunching();

    void togglePopover();
    // What a later launch of the program asks for: the popover at the tray icon, or the menu's own
    // window where there is no tray.
    void showMenu();
    void closePopover();
    void openSettings();
    void openHistory();
    void showOnboarding();
    // What the onboarding view runs once the wizard has ended.
    void onboardingDidComplete();
    // Ends the program without losing a dictation: no new one starts, a recording under way is kept,
    // the runs that have not pasted yet end and keep theirs, and a paste under way finishes and puts
    // the user's clipboard back at its time. Then the event loop ends, within quitBound at the latest;
    // the owner of the delegate tears everything down after it, and what the bound cut short keeps
    // its recording and restores the clipboard at once. Asked again, does nothing more.
    void quit();
    // How long quitting waits at most for the dictations under way: the recorder's stop, a paste and
    // its restoration of the clipboard, a run's record.
    static constexpr std::chrono::milliseconds quitBound{600};

    // The input-monitoring guide, which the running program does not open: this edition watches the
    // keys through the desktop's input extension, which asks for no permission.
    void checkInputMonitoringPermission();
    void showInputMonitoringGuide();
    void startPermissionCheckTimer();
    void closePermissionGuide();

    AppState& appState() { return m_appState; }
    NotificationCenter& notificationCenter() { return m_notifications; }
    // Set by start-up.
    AudioRecorder* audioRecorder() const { return m_audioRecorder.get(); }
    ProcessingPipeline* processingPipeline() const { return m_processingPipeline.get(); }
    HotkeyManager* hotkeyManager() const { return m_hotkeyManager.get(); }
    DictationController* dictation() const { return m_dictation.get(); }
    PermissionController* permissions() const { return m_permissions.get(); }
    PopoverController* popover() const { return m_popoverController.get(); }
    PopoverWindow* popoverWindow() const { return m_popoverWindow.get(); }
    // The overlay's window, made at the first recording.
    QQuickWindow* recordingWindow() const;
    HostWindow* settingsWindow() const { return m_settingsWindow.window(); }
    HostWindow* historyWindow() const { return m_historyWindow.window(); }
    HostWindow* onboardingWindow() const { return m_onboardingWindow.window(); }
    // The popover's content in a window of its own, where the desktop has no tray.
    HostWindow* menuWindow() const { return m_menuWindow.window(); }
    // While the input-monitoring guide is open.
    HostWindow* permissionWindow() const;
    InputMonitoringGuideController* permissionGuide() const { return m_permissionGuide.get(); }

private:
    void setupServices();
    void setupStatusItem();
    void setupHotkey();
    void checkPermissions();
    void openMenuWindow();
    // Ends the event loop once nothing that quitting waits for is left.
    void quitWhenDone();
    ViewFactory& views();
    void log(const QString& line);

    Platform m_platform;
    Options m_options;
    NotificationCenter m_notifications;
    AppState m_appState;
    // The views come from the engine: it goes after every window.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<ViewFactory> m_views;
    std::unique_ptr<TextInsertionService> m_textInserter;
    std::unique_ptr<AudioRecorder> m_audioRecorder;
    std::unique_ptr<ProcessingPipeline> m_processingPipeline;
    StatusIcon m_statusIcon;
    std::unique_ptr<PermissionController> m_permissions;
    std::unique_ptr<RecordingOverlayWindow> m_recordingWindow;
    std::unique_ptr<DictationController> m_dictation;
    // Goes before the dictation control it reports to.
    std::unique_ptr<HotkeyManager> m_hotkeyManager;
    std::unique_ptr<PopoverWindow> m_popoverWindow;
    std::unique_ptr<PopoverController> m_popoverController;
    std::unique_ptr<InputMonitoringGuideWindow> m_permissionWindow;
    // Goes before the window and the hotkey monitor it drives.
    std::unique_ptr<InputMonitoringGuideController> m_permissionGuide;
    WindowSlot m_settingsWindow;
    WindowSlot m_historyWindow;
    WindowSlot m_onboardingWindow;
    WindowSlot m_menuWindow;
    bool m_quitting = false;
    std::unique_ptr<OneShotTimers::Timer> m_quitBound;
};
