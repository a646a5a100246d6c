/*
 * Ties the program's parts together as a tray application. The constructor only keeps the platform
 * and options and builds the state and status icon; applicationDidFinishLaunching claims the
 * single instance, then creates the services, the tray menu, the hotkey and the permission checks,
 * in that order, since each later step uses objects made by the earlier ones. Every window asks
 * views() for its QML view, and views() creates the engine and factory on first use. quit() stops
 * the dictation, the hotkey and the pipeline, then waits until the recording, dictations and paste
 * have ended, or until a timer runs out, before leaving the event loop.
 */
#include "app/AppDelegate.h"

#include "app/InputMonitoringGuideWindow.h"
#include "app/PopoverWindow.h"
#include "app/RecordingOverlayWindow.h"
#include "app/ViewFactory.h"
#include "core/AudioRecorder.h"
#include "core/OnboardingManager.h"
#include "core/TextInsertionService.h"
#include "platform/DetachedTask.h"
#include "platform/SingleInstance.h"
#include "platform/SystemLog.h"
#include "platform/TrayIcon.h"
#include "shell/DictationController.h"
#include "shell/HotkeyManager.h"
#include "shell/InputMonitoringGuideController.h"
#include "shell/PermissionController.h"
#include "shell/PopoverController.h"
#include "ui/design/DesignColors.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>

#include <cmath>

namespace {

// Shared by every opening of the settings and history windows; only history can be resized.
const HostWindow::Style settingsStyle{
    .title = QStringLiteral("Sondrel"), .size = {700, 500}, .resizable = false, .background = QColor(Qt::white)};
const HostWindow::Style historyStyle{
    .title = QStringLiteral("Voice Input History"), .size = {600, 400}, .resizable = true};

// A function and not a constant, so the background colour is read from DesignColors each time the
// wizard's window is built.
HostWindow::Style onboardingStyle()
{
    // As tall as the wizard's view, so that no page sits behind a scroll bar.
    return {.title = QStringLiteral("Welcome to Sondrel"),
            .size = {520, 520},
            .resizable = false,
            .background = DesignColors::backgroundPrimary()};
}

} // namespace

// Runs the full constructor with default Options.
AppDelegate::AppDelegate(Platform platform) : AppDelegate(platform, Options())
{
}

// Builds nothing that records or pastes: a launch that ends at the single-instance claim never
// creates a recorder, pipeline or window.
AppDelegate::AppDelegate(Platform platform, Options options)
    : m_platform(platform), m_options(std::move(options)),
      m_appState(platform.defaults, platform.keychain, platform.clock, platform.log), m_statusIcon(platform.tray)
{
}

AppDelegate::~AppDelegate()
{
    // A recording whose stop the quit did not wait for, or that never reached the processing, is
    // kept like those of the dictations still under way, which the pipeline keeps as it goes.
    if (m_audioRecorder && m_processingPipeline) {
        // Both pointers are checked because the delegate can be destroyed before setupServices
        // ran, after a quit before start-up or in a second copy that ended.
        if (const std::optional<QUrl> recording = m_audioRecorder->recordingURL())
            m_processingPipeline->keepRecording(recording->toLocalFile());
    }
    // The tray and the session outlive the delegate; their calls must not reach it any more.
    m_platform.tray.setActivationHandler({});
    m_platform.instance.setHandOverHandler({});
}

void AppDelegate::log(const QString& line)
{
    m_platform.log.write(line);
}

ViewFactory& AppDelegate::views()
{
    // Engine and factory are made together on the first window's request; the factory keeps a
    // reference to the engine, so the engine comes first.
    if (!m_views) {
        m_engine = std::make_unique<QQmlEngine>();
        // Qt 6.4 keeps the program's QML module at qrc:/Sondrel, outside the default import paths.
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        m_views =
            std::make_unique<ViewFactory>(*m_engine, m_appState, m_platform, m_notifications, m_options.databaseFolder);
    }
    return *m_views;
}

void AppDelegate::applicationDidFinishLaunching()
{
    // Quit before the start-up had its turn.
    if (m_quitting)
        return;
    // A second copy would hear the hotkey too, and record and paste every dictation again.
    if (const SingleInstance::Claim claim = m_platform.instance.claim(); claim != SingleInstance::Claim::taken) {
        // Only the taken outcome carries on; handed over means the running copy was asked to open
        // its menu, and any other outcome ends this launch as well.
        log(claim == SingleInstance::Claim::handedOver
                ? QStringLiteral("[Sondrel] Sondrel is already running: its menu opens, and this launch ends")
                : QStringLiteral("[Sondrel] Sondrel is already running, but its menu could not be opened from here: "
                                 "this launch ends"));
        // Returning here leaves every service unbuilt, so the destructor and quit() find null
        // pointers.
        QCoreApplication::quit();
        return;
    }
    // Installed only once this copy holds the claim: later launches hand over to it, and it opens
    // its menu.
    m_platform.instance.setHandOverHandler([this] { showMenu(); });
    log(QStringLiteral("[Sondrel] Application launched"));
    // A tray program: there is no dock icon to hide on this desktop, and closing a window never ends it.
    log(QStringLiteral("[Sondrel] Setting up services..."));
    setupServices();
    log(QStringLiteral("[Sondrel] Setting up status item..."));
    setupStatusItem();
    log(QStringLiteral("[Sondrel] Setting up hotkey..."));
    setupHotkey();
    log(QStringLiteral("[Sondrel] Checking permissions..."));
    checkPermissions();
    // The wizard opens after the tray and permission checks, so the menu is already in place
    // behind it.
    if (!m_platform.onboarding.hasCompletedOnboarding()) {
        log(QStringLiteral("[Sondrel] First launch detected, showing onboarding..."));
        showOnboarding();
    }
}

void AppDelegate::setupServices()
{
    m_audioRecorder = std::make_unique<AudioRecorder>(m_platform.audioInput, m_platform.fileWriter,
                                                      m_platform.microphone, m_platform.standardOutput);
    m_textInserter = std::make_unique<TextInsertionService>(m_platform.pasteboard, m_platform.keys,
                                                            m_platform.accessibility, m_platform.timers);
    // Each call of openStore builds a fresh HistoryManager on the configured folder, so the
    // pipeline decides when a store is opened.
    m_processingPipeline = std::make_unique<ProcessingPipeline>(
        m_appState, ProcessingPipeline::Dependencies{.keychain = m_platform.keychain,
                                                     .textInserter = *m_textInserter,
                                                     .workspace = m_platform.workspace,
                                                     .log = m_platform.log,
                                                     .clock = m_platform.clock,
                                                     .alerts = m_platform.alerts,
                                                     .openStore =
                                                         [this] {
                                                             return std::make_unique<HistoryManager>(
                                                                 m_platform.clock, m_platform.log,
                                                                 m_options.databaseFolder);
                                                         },
                                                     .deepgramBaseURL = m_options.deepgramBaseURL,
                                                     .openRouterBaseURL = m_options.openRouterBaseURL,
                                                     .keptRecordingsFolder = m_options.keptRecordingsFolder});
    m_hotkeyManager =
        std::make_unique<HotkeyManager>(m_platform.defaults, m_platform.log, m_notifications, m_platform.keyMonitor);
    // The guide window builds its view only when shown, through views(), passing on the close and
    // permission-granted actions.
    m_permissionWindow = std::make_unique<InputMonitoringGuideWindow>(
        [this](QObject* context, const InputMonitoringGuideSurface::Actions& actions) {
            return views().inputMonitoringGuideView(context, actions.onClose, actions.onPermissionGranted);
        });
    m_permissionGuide = std::make_unique<InputMonitoringGuideController>(InputMonitoringGuideController::Dependencies{
        .surface = *m_permissionWindow,
        .hotkeyManager = *m_hotkeyManager,
        .timers = m_platform.timers,
        .log = m_platform.log,
    });

    // The level reaches the state on a later turn of the event loop, starting with the current one.
    const auto forwardLevel = [this](float level) {
        m_appState.setAudioLevel(level);
    };
    // The queued call sends the recorder's level as it stands now, so the state starts from it;
    // the connection then forwards each change, both in event-loop order.
    QMetaObject::invokeMethod(
        this, [forwardLevel, level = m_audioRecorder->audioLevel()] { forwardLevel(level); }, Qt::QueuedConnection);
    connect(m_audioRecorder.get(), &AudioRecorder::audioLevelChanged, this, forwardLevel, Qt::QueuedConnection);

    m_permissions = std::make_unique<PermissionController>(PermissionController::Dependencies{
        .appState = m_appState,
        .recorder = *m_audioRecorder,
        .microphone = m_platform.microphone,
        .accessibility = m_platform.accessibilityTrust,
        .alerts = m_platform.alerts,
        .urls = m_platform.urls,
        .statusIcon = m_statusIcon,
        .timers = m_platform.timers,
        .log = m_platform.log,
    });
    m_recordingWindow =
        std::make_unique<RecordingOverlayWindow>([this] { return views().overlayView(); }, m_platform.display);
    // The dictation's lambdas capture the recorder and pipeline by reference, not through the
    // delegate's pointers.
    AudioRecorder& recorder = *m_audioRecorder;
    ProcessingPipeline& pipeline = *m_processingPipeline;
    m_dictation = std::make_unique<DictationController>(DictationController::Dependencies{
        .appState = m_appState,
        .startRecorder = [&recorder] { return recorder.startRecording(); },
        .stopRecorder = [&recorder] { return recorder.stopRecording(); },
        .process = [&pipeline](QUrl audioURL,
                               Scene scene) { return pipeline.process(std::move(audioURL), std::move(scene)); },
        .keepRecording = [&pipeline](const QUrl& audioURL) { pipeline.keepRecording(audioURL.toLocalFile()); },
        .permissions = *m_permissions,
        .workspace = m_platform.workspace,
        .sounds = m_platform.sounds,
        .alerts = m_platform.alerts,
        .statusIcon = m_statusIcon,
        .overlay = *m_recordingWindow,
        .log = m_platform.log,
    });
}

// Needs setupServices first: m_permissions is used here and the popover's actions open windows
// built through views().
void AppDelegate::setupStatusItem()
{
    TrayIcon& tray = m_platform.tray;
    tray.setActivationHandler([this] { togglePopover(); });
    // Until the microphone's access is known, a few milliseconds later.
    m_statusIcon.showDictation(false);
    tray.show();
    // Started without waiting; the icon first shows no dictation access and changes once the check
    // finishes.
    startDetached(m_permissions->updateStatusIconForPermissions(), m_platform.log,
                  QStringLiteral("[Sondrel] Showing the microphone's access on the status icon"));

    // The popover's view is built on demand; its Settings and History actions close the popover
    // before opening their window.
    m_popoverWindow = std::make_unique<PopoverWindow>([this] {
        return views().popoverView({
            .context = this,
            .onSettings =
                [this] {
                    closePopover();
                    openSettings();
                },
            .onHistory =
                [this] {
                    closePopover();
                    openHistory();
                },
            .onQuit = [this] { quit(); },
        });
    });
    m_popoverController =
        std::make_unique<PopoverController>(m_appState, tray, m_platform.mouseMonitor, *m_popoverWindow);
    // Like a menu, the popover goes when the user turns to another of the program's windows.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        if (focused && m_popoverWindow->isShown() && focused != m_popoverWindow->window())
            closePopover();
    });

    // Without a tray there is nothing to click, so the menu window opens at once.
    if (!tray.isAvailable()) {
        log(QStringLiteral("[Sondrel] No system tray on this desktop: the menu opens in a window"));
        openMenuWindow();
    }
}

void AppDelegate::showMenu()
{
    log(QStringLiteral("[Sondrel] Launched again: opening the menu"));
    // Before setupStatusItem there is no popover or menu to open, and the hand-over is only
    // logged.
    if (!m_popoverController)
        return;
    if (m_platform.tray.isAvailable())
        m_popoverController->showPopover();
    else
        openMenuWindow();
}

void AppDelegate::openMenuWindow()
{
    // The menu shows the same view as the popover, but its actions leave the window open.
    m_menuWindow.open([this] {
        RootView content = views().popoverView({
            .context = this,
            .onSettings = [this] { openSettings(); },
            .onHistory = [this] { openHistory(); },
            .onQuit = [this] { quit(); },
        });
        // Used when the view could not be built; otherwise the view's implicit size is rounded up,
        // so 259.2 by 398.5 becomes 260 by 399.
        QSize size(260, 400);
        if (content.view)
            size = QSize(int(std::ceil(content.view->implicitWidth())), int(std::ceil(content.view->implicitHeight())));
        // Closing it only hides it: a later launch brings it back, since there is no tray icon to click.
        return std::make_unique<HostWindow>(
            std::move(content),
            HostWindow::Style{.title = QStringLiteral("Sondrel"), .size = size, .hideOnClose = true});
    });
}

// Key presses drive the dictation controller; m_dictation is only valid after setupServices.
void AppDelegate::setupHotkey()
{
    m_hotkeyManager->setOnKeyDown([this] { m_dictation->keyDown(); });
    m_hotkeyManager->setOnKeyUp([this] { m_dictation->keyUp(); });
    m_hotkeyManager->startListening();
}

void AppDelegate::checkPermissions()
{
    m_permissions->checkPermissions();
}

void AppDelegate::togglePopover()
{
    if (m_popoverController)
        m_popoverController->togglePopover();
}

void AppDelegate::closePopover()
{
    if (m_popoverController)
        m_popoverController->closePopover();
}

void AppDelegate::openSettings()
{
    // History and settings windows are built only when first opened, with their view from the
    // shared factory.
    m_settingsWindow.open([this] { return std::make_unique<HostWindow>(views().settingsView(), settingsStyle); });
}

void AppDelegate::openHistory()
{
    m_historyWindow.open([this] { return std::make_unique<HostWindow>(views().historyView(), historyStyle); });
}

void AppDelegate::showOnboarding()
{
    // The wizard's completion hook checks through a QPointer whether the delegate still exists.
    m_onboardingWindow.open([this] {
        // The view may end the wizard after the delegate is gone; the platform's log is still there.
        auto onComplete = [self = QPointer<AppDelegate>(this), &log = m_platform.log] {
            if (self)
                self->onboardingDidComplete();
            else
                log.write(QStringLiteral("[Sondrel] Onboarding completed"));
        };
        return std::make_unique<HostWindow>(views().onboardingView(onComplete), onboardingStyle());
    });
}

void AppDelegate::onboardingDidComplete()
{
    // Drops the wizard's window once the view reports that it is done.
    m_onboardingWindow.clear();
    log(QStringLiteral("[Sondrel] Onboarding completed"));
}

void AppDelegate::quit()
{
    // A second quit while the first still waits does nothing; the flag also stops a start-up that
    // has not run yet.
    if (m_quitting)
        return;
    m_quitting = true;
    log(QStringLiteral("[Sondrel] Quitting"));
    // Before the start-up: nothing is under way, and nothing starts.
    if (!m_dictation) {
        QCoreApplication::quit();
        return;
    }
    // The dictation ends first, then the hotkey stops so no new one starts, then the pipeline
    // takes no further runs.
    m_dictation->quit();
    m_hotkeyManager->stopListening();
    m_processingPipeline->close();
    // Restoring earlier could have the application that was pasted into fetch the user's old content
    // from this program instead of the dictation.
    if (m_textInserter->isBusy())
        log(QStringLiteral("[Sondrel] Quitting once the paste under way has put the clipboard back"));
    // Each of the three signals reruns the check, so the program quits on whichever of them
    // reports last.
    connect(m_dictation.get(), &DictationController::quitDone, this, &AppDelegate::quitWhenDone);
    connect(m_processingPipeline.get(), &ProcessingPipeline::runsEnded, this, &AppDelegate::quitWhenDone);
    connect(m_textInserter.get(), &TextInsertionService::idle, this, &AppDelegate::quitWhenDone);
    // The bound's callback names what is still pending, for example "2 dictation(s), the paste",
    // then quits anyway.
    m_quitBound = m_platform.timers.start(quitBound, *this, [this] {
        QStringList waitingFor;
        if (!m_dictation->hasQuit())
            waitingFor.append(QStringLiteral("the recording"));
        if (const qsizetype runs = m_processingPipeline->runsInFlight(); runs > 0)
            waitingFor.append(QStringLiteral("%1 dictation(s)").arg(runs));
        if (m_textInserter->isBusy())
            waitingFor.append(QStringLiteral("the paste"));
        log(QStringLiteral("[Sondrel] Quitting without waiting any longer for ") +
            waitingFor.join(QStringLiteral(", ")));
        QCoreApplication::quit();
    });
    // Checks at once, in case nothing was pending to begin with.
    quitWhenDone();
}

void AppDelegate::quitWhenDone()
{
    // With no bound set, either quit() has not run or this check has already quit, so later
    // signals return here.
    if (!m_quitBound || !m_dictation->hasQuit() || m_processingPipeline->runsInFlight() > 0 || m_textInserter->isBusy())
        return;
    // Clearing the handle first makes any later signal stop at the test above.
    m_quitBound.reset();
    QCoreApplication::quit();
}

// This and the next three methods forward to the guide controller, which exists only after
// setupServices.
void AppDelegate::checkInputMonitoringPermission()
{
    m_permissionGuide->checkInputMonitoringPermission();
}

void AppDelegate::showInputMonitoringGuide()
{
    m_permissionGuide->showInputMonitoringGuide();
}

void AppDelegate::startPermissionCheckTimer()
{
    m_permissionGuide->startPermissionCheckTimer();
}

void AppDelegate::closePermissionGuide()
{
    m_permissionGuide->closePermissionGuide();
}

// Null until setupServices has built the guide window.
HostWindow* AppDelegate::permissionWindow() const
{
    return m_permissionWindow ? m_permissionWindow->window() : nullptr;
}

// Null until setupServices has built the overlay.
QQuickWindow* AppDelegate::recordingWindow() const
{
    return m_recordingWindow ? m_recordingWindow->window() : nullptr;
}
