#include "app/AppDelegate.h"

#include "AppStandIns.h"
#include "FakeDeepgramServer.h"
#include "FakeOpenRouterServer.h"
#include "Gate.h"
#include "ReadyDeadline.h"
#include "ViewHarness.h"
#include "app/PopoverWindow.h"
#include "core/AudioRecorder.h"
#include "core/TextInsertionService.h"
#include "services/storage/HistoryManager.h"
#include "shell/DictationController.h"
#include "shell/HotkeyManager.h"
#include "shell/InputMonitoringGuideController.h"
#include "shell/PopoverController.h"
#include "ui/design/DesignColors.h"
#include "ui/history/HistoryViewModel.h"
#include "ui/onboarding/OnboardingViewModel.h"
#include "ui/settings/HotkeySettingsContentModel.h"
#include "ui/settings/SettingsViewModel.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Tint = TrayIcon::Tint;

QStringList sondrelLines(const FakeSystemLog& log)
{
    QStringList lines;
    for (const QString& line : log.lines()) {
        if (line.startsWith(QLatin1String("[Sondrel]")))
            lines.append(line);
    }
    return lines;
}

QQuickItem* findItem(QQuickItem* within, const QString& objectName)
{
    if (!within)
        return nullptr;
    if (within->objectName() == objectName)
        return within;
    for (QQuickItem* child : within->childItems()) {
        if (QQuickItem* found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

void click(QQuickWindow* window, QQuickItem* item)
{
    ASSERT_NE(item, nullptr);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseMove(window, centre.toPoint());
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

void saveScreenshot(QQuickWindow* window, const QString& name)
{
    ASSERT_NE(window, nullptr);
    QDir().mkpath(ViewHarness::screenshotDirectory());
    const QString path = QDir(ViewHarness::screenshotDirectory()).filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(window->grabWindow().save(path)) << path.toStdString();
}

// The delegate over stand-ins of the whole platform, with a store in a folder of the test's own and
// the two services on loopback ports; its windows are real, on the test's X server.
class AppDelegateTest : public ViewTest {
protected:
    AppDelegate& delegate()
    {
        if (!m_delegate) {
            m_delegate = std::make_unique<AppDelegate>(
                standIns.platform(), AppDelegate::Options{.deepgramBaseURL = speech.baseURL(),
                                                          .openRouterBaseURL = llm.baseURL(),
                                                          .databaseFolder = m_dir.filePath("data/Sondrel"),
                                                          .keptRecordingsFolder = m_dir.filePath("kept")});
        }
        return *m_delegate;
    }

    void launch(bool onboarded = true)
    {
        if (onboarded)
            standIns.defaults.setBool(QStringLiteral("hasCompletedOnboarding"), true);
        delegate().applicationDidFinishLaunching();
        QTest::qWait(20);
    }

    void TearDown() override
    {
        m_delegate.reset();
        // The windows let go meanwhile, and the store's last work.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(HistoryManager::waitForClosedStores(std::chrono::seconds(5)));
        ViewTest::TearDown();
    }

    static bool isActive(QWindow* window)
    {
        return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, readyDeadlineMs);
    }

    // Whether `field` has the keyboard focus by the deadline, before a key is sent to it. On a busy
    // desktop a window that has just become active can lose the focus for a moment, and a key sent
    // meanwhile goes nowhere; a field that does not get the focus back fails the test, once: the keys
    // after it are not sent, each after a deadline of its own.
    bool awaitFocus(QQuickItem* field)
    {
        if (m_focusLost)
            return false;
        m_focusLost = !QTest::qWaitFor([field] { return field->hasActiveFocus(); }, readyDeadlineMs);
        EXPECT_FALSE(m_focusLost) << "the field lost the keyboard focus and did not get it back";
        return !m_focusLost;
    }

    void typeInto(QQuickItem* field, const QString& text)
    {
        for (const QChar c : text) {
            if (!awaitFocus(field))
                return;
            QTest::sendKeyEvent(QTest::Click, field->window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    static QPoint screenCentre() { return QGuiApplication::primaryScreen()->availableGeometry().center(); }

    // The hotkey (Fn, as the settings have it by default) goes down or up.
    void pressHotkey()
    {
        standIns.keyMonitor.deliver({KeyEvent::FlagsChanged, KeyEvent::functionKeyCode, KeyEvent::functionFlag});
    }
    void releaseHotkey() { standIns.keyMonitor.deliver({KeyEvent::FlagsChanged, KeyEvent::functionKeyCode, 0}); }

    QString keptPath(const QString& recording) const
    {
        return QDir(m_dir.filePath("kept")).filePath(QFileInfo(recording).fileName());
    }

    // Quits from the event loop, moves the fake clock on a millisecond at a time while the loop runs,
    // and returns the clock's time when the loop ended. With `begun`, the clock stands still until it
    // holds: until what the quit is to wait for (a hang) has begun.
    std::chrono::milliseconds quitWhileTheClockRuns(const std::function<bool()>& begun = {})
    {
        const std::chrono::milliseconds start = standIns.timers.now();
        QTimer::singleShot(0, &delegate(), [this] { delegate().quit(); });
        QElapsedTimer waiting;
        waiting.start();
        QTimer clock;
        clock.callOnTimeout([this, start, &begun, &waiting] {
            if (begun && !begun()) {
                if (waiting.elapsed() > readyDeadlineMs)
                    QCoreApplication::exit(2);
                return;
            }
            // Never past the bound: a loop that does not end is a failure, not an endless run.
            if (standIns.timers.now() - start < 2 * AppDelegate::quitBound)
                standIns.timers.advance(std::chrono::milliseconds(1));
            else
                QCoreApplication::exit(1);
        });
        clock.start(0);
        EXPECT_EQ(QCoreApplication::exec(), 0);
        return standIns.timers.now();
    }

    // A window as the user sees it: on screen and active, with its title, size, resizability and
    // background; its picture goes to the screenshots.
    static void expectWindow(HostWindow* window, const HostWindow::Style& style, const QString& name)
    {
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isShown());
        EXPECT_EQ(window->title(), style.title);
        EXPECT_EQ(window->size(), style.size);
        EXPECT_EQ(window->minimumSize() != window->maximumSize(), style.resizable);
        EXPECT_EQ(window->color(), *style.background);
        EXPECT_TRUE(isActive(window));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window, readyDeadlineMs));
        saveScreenshot(window, QStringLiteral("AppWindows-") + name);
    }

    QTemporaryDir m_dir;
    FakeDeepgramServer speech;
    FakeOpenRouterServer llm;
    AppStandIns standIns;
    std::unique_ptr<AppDelegate> m_delegate;
    // A field did not get the keyboard focus back: the test sends no more keys.
    bool m_focusLost = false;
};

TEST_F(AppDelegateTest, StartUpRunsInItsOrderAndAFirstLaunchOpensTheOnboarding)
{
    launch(false);

    EXPECT_EQ(sondrelLines(standIns.log), QStringList({
                                              "[Sondrel] Application launched",
                                              "[Sondrel] Setting up services...",
                                              "[Sondrel] Setting up status item...",
                                              "[Sondrel] Setting up hotkey...",
                                              "[Sondrel] Checking permissions...",
                                              "[Sondrel] First launch detected, showing onboarding...",
                                          }));
    // The hotkey monitor listens after the status item was made and before the permissions.
    const QStringList lines = standIns.log.lines();
    EXPECT_LT(lines.indexOf("[Sondrel] Setting up hotkey..."),
              lines.indexOf("[HotkeyManager] Starting to listen for hotkeys..."));
    EXPECT_LT(lines.indexOf("[HotkeyManager] Starting to listen for hotkeys..."),
              lines.indexOf("[Sondrel] Checking permissions..."));
    EXPECT_FALSE(standIns.keyMonitor.monitors.isEmpty());

    EXPECT_TRUE(standIns.tray.shown);
    EXPECT_EQ(standIns.tray.look(), TrayIcon::Look({"waveform", Tint::green, "Sondrel"}));

    expectWindow(delegate().onboardingWindow(),
                 {"Welcome to Sondrel", {520, 520}, false, DesignColors::backgroundPrimary()},
                 QStringLiteral("onboarding"));
}

TEST_F(AppDelegateTest, TheOnboardingWindowShowsEveryPageWhole)
{
    launch(false);
    HostWindow* const window = delegate().onboardingWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, readyDeadlineMs));
    EXPECT_EQ(window->height(), window->rootView()->implicitHeight());
    EXPECT_EQ(window->rootView()->height(), window->rootView()->implicitHeight());

    // "How It Works" is the tallest page: its four cards fit without a scroll bar.
    auto* wizard = qobject_cast<OnboardingViewModel*>(window->model());
    ASSERT_NE(wizard, nullptr);
    wizard->goNext();
    QQuickItem* page = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        page = window->rootView()->findChild<QQuickItem*>(QStringLiteral("featuresStep"));
        return page && page->isVisible() && page->height() > 0;
    }));
    QTest::qWait(700);
    EXPECT_LE(page->property("contentHeight").toReal(), page->height());
    const auto* scrollBar = page->findChild<QQuickItem*>(QStringLiteral("pageScrollBar"));
    ASSERT_NE(scrollBar, nullptr);
    EXPECT_FALSE(scrollBar->isVisible());
    saveScreenshot(window, QStringLiteral("AppWindows-onboarding-features"));
}

TEST_F(AppDelegateTest, AfterTheOnboardingNoWindowOpensAtStartUp)
{
    launch();
    EXPECT_EQ(sondrelLines(standIns.log).last(), "[Sondrel] Checking permissions...");
    EXPECT_EQ(delegate().onboardingWindow(), nullptr);
    EXPECT_EQ(delegate().menuWindow(), nullptr);
    EXPECT_EQ(delegate().settingsWindow(), nullptr);
}

// A locked keyring waits for the user to unlock it. With no legacy key in the settings there is nothing
// to move into it, so start-up asks it nothing and the tray icon shows without waiting for it.
TEST_F(AppDelegateTest, AStartWithALockedKeyringShowsTheTrayIconWithoutWaitingForIt)
{
    Gate keyring(std::chrono::seconds(10));
    standIns.secrets.onRead = keyring.passage();
    standIns.defaults.setBool(QStringLiteral("hasCompletedOnboarding"), true);

    QElapsedTimer startUp;
    startUp.start();
    delegate().applicationDidFinishLaunching();
    EXPECT_TRUE(standIns.tray.shown);
    EXPECT_LT(startUp.elapsed(), 3000);
    EXPECT_EQ(standIns.secrets.readCount, 0);

    keyring.open();
    m_delegate.reset();
    standIns.secrets.onRead = nullptr;
}

TEST_F(AppDelegateTest, EndingTheOnboardingClosesItsWindowAndLetsItGo)
{
    launch(false);
    const QPointer<HostWindow> onboarding = delegate().onboardingWindow();
    ASSERT_TRUE(onboarding);
    auto* wizard = qobject_cast<OnboardingViewModel*>(onboarding->model());
    ASSERT_NE(wizard, nullptr);

    // The wizard's end, as its last step announces it.
    Q_EMIT wizard->completed();
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate().onboardingWindow() == nullptr; }, 2000));
    EXPECT_FALSE(onboarding && onboarding->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return onboarding.isNull(); }, 2000)) << "the window is deleted";
    EXPECT_EQ(sondrelLines(standIns.log).last(), "[Sondrel] Onboarding completed");
}

// The settings and history windows: their looks, and the rule that a window on screen is brought
// forward while one that was closed or minimised is replaced by a new one.
TEST_F(AppDelegateTest, AWindowOnScreenIsReusedAndAClosedOrMinimisedOneIsReplaced)
{
    launch();
    delegate().openSettings();
    const QPointer<HostWindow> settings = delegate().settingsWindow();
    expectWindow(settings, {"Sondrel", {700, 500}, false, QColor(Qt::white)}, QStringLiteral("settings"));
    EXPECT_LE((settings->geometry().center() - screenCentre()).manhattanLength(), 2) << "centred";
    EXPECT_NE(qobject_cast<SettingsViewModel*>(settings->model()), nullptr);

    delegate().openHistory();
    const QPointer<HostWindow> history = delegate().historyWindow();
    expectWindow(history, {"Voice Input History", {600, 400}, true, QGuiApplication::palette().color(QPalette::Window)},
                 QStringLiteral("history"));
    EXPECT_NE(qobject_cast<HistoryViewModel*>(history->model()), nullptr);

    // Open: the same window, in front again.
    delegate().openSettings();
    EXPECT_EQ(delegate().settingsWindow(), settings.data());
    EXPECT_TRUE(isActive(settings));

    // Minimised: a new window; the old one is closed and deleted.
    settings->setWindowStates(Qt::WindowMinimized);
    delegate().openSettings();
    const QPointer<HostWindow> secondSettings = delegate().settingsWindow();
    EXPECT_NE(secondSettings.data(), settings.data());
    EXPECT_TRUE(QTest::qWaitFor([&] { return settings.isNull(); }, 2000));
    EXPECT_TRUE(secondSettings->isShown());
    EXPECT_TRUE(isActive(secondSettings));

    // Closed: a new window with a new view.
    const QPointer<QQuickItem> historyView = history->rootView();
    history->close();
    delegate().openHistory();
    EXPECT_NE(delegate().historyWindow(), history.data());
    EXPECT_TRUE(QTest::qWaitFor([&] { return history.isNull() && historyView.isNull(); }, 2000));
    EXPECT_TRUE(delegate().historyWindow()->isShown());
}

// A hotkey chosen in the settings window reaches the hotkey monitor: both hear the delegate's
// notifications.
TEST_F(AppDelegateTest, AHotkeyChosenInTheSettingsWindowIsTheOneListenedFor)
{
    launch();
    delegate().openSettings();
    auto* settings = qobject_cast<SettingsViewModel*>(delegate().settingsWindow()->model());
    ASSERT_NE(settings, nullptr);
    HotkeySettingsContentModel hotkeyPage(settings);
    hotkeyPage.choosePreset(1);

    EXPECT_TRUE(standIns.log.lines().contains("[HotkeyManager] Hotkey changed to keyCode: 49, modifiers: ⌥"));
    EXPECT_EQ(delegate().hotkeyManager()->keyCode(), 49u);
    EXPECT_EQ(delegate().hotkeyManager()->modifiers(), KeyEvent::optionFlag);
}

TEST_F(AppDelegateTest, TheIconOpensThePopoverWhoseRowsCloseItAndOpenTheWindows)
{
    launch();
    standIns.tray.click();
    PopoverWindow* popover = delegate().popoverWindow();
    ASSERT_TRUE(popover->isShown());
    QQuickWindow* window = popover->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, readyDeadlineMs));
    EXPECT_EQ(window->width(), 260);
    // Under the icon, inside the screen.
    EXPECT_EQ(window->y(), 28);
    EXPECT_EQ(window->geometry().right(), QGuiApplication::primaryScreen()->availableGeometry().right());
    EXPECT_TRUE(window->flags() & Qt::WindowDoesNotAcceptFocus);
    saveScreenshot(window, QStringLiteral("AppWindows-popover"));

    click(window, findItem(popover->rootView(), "settingsRow"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate().settingsWindow() != nullptr; }, 2000));
    EXPECT_FALSE(popover->isShown());
    EXPECT_FALSE(standIns.mouseMonitor.hasMonitors());

    // A fresh view at every opening; a click in another application closes it.
    standIns.tray.click();
    ASSERT_TRUE(popover->isShown());
    ASSERT_TRUE(standIns.mouseMonitor.hasMonitors());
    standIns.mouseMonitor.click();
    EXPECT_FALSE(popover->isShown());

    QTest::qWait(PopoverController::sameClickMs + 50);
    standIns.tray.click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover->window(), readyDeadlineMs));
    click(popover->window(), findItem(popover->rootView(), "historyRow"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate().historyWindow() != nullptr; }, 2000));
    EXPECT_FALSE(popover->isShown());

    // Like a menu, it goes when the user turns to another of the program's windows.
    standIns.tray.click();
    ASSERT_TRUE(popover->isShown());
    delegate().settingsWindow()->requestActivate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popover->isShown(); }, 3000));
    EXPECT_FALSE(standIns.mouseMonitor.hasMonitors());
}

TEST_F(AppDelegateTest, WithoutATrayTheMenuOpensInAWindowOfItsOwn)
{
    standIns.tray.available = false;
    launch();
    EXPECT_TRUE(
        sondrelLines(standIns.log).contains("[Sondrel] No system tray on this desktop: the menu opens in a window"));
    HostWindow* menu = delegate().menuWindow();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, readyDeadlineMs));
    EXPECT_EQ(menu->title(), "Sondrel");
    EXPECT_EQ(menu->width(), 260);
    saveScreenshot(menu, QStringLiteral("AppWindows-menuWithoutTray"));

    click(menu, findItem(menu->rootView(), "settingsRow"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate().settingsWindow() != nullptr; }, 2000));
    EXPECT_TRUE(menu->isShown()) << "the menu stays";
}

// A second copy would hear the hotkey too: a launch while the program runs starts nothing and ends,
// also when the running program cannot be reached to open its menu; the log says which.
TEST_F(AppDelegateTest, ALaunchWhileTheProgramRunsStartsNothingAndEnds)
{
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "it answers" : "it does not answer");
        standIns.log.clear();
        standIns.instance.running = true;
        standIns.instance.answers = answers;
        launch(false);
        EXPECT_EQ(sondrelLines(standIns.log),
                  QStringList({answers ? "[Sondrel] Sondrel is already running: its menu opens, and this launch ends"
                                       : "[Sondrel] Sondrel is already running, but its menu could not be opened "
                                         "from here: this launch ends"}));
        EXPECT_FALSE(standIns.tray.shown);
        EXPECT_TRUE(standIns.keyMonitor.monitors.isEmpty()) << "the hotkey is listened for";
        EXPECT_EQ(delegate().onboardingWindow(), nullptr);
        EXPECT_EQ(delegate().menuWindow(), nullptr);
    }
}

// A later launch opens the menu where the user can reach it: the popover at the tray icon, which it
// leaves open when it already is.
TEST_F(AppDelegateTest, ALaterLaunchOpensThePopoverAtTheIcon)
{
    launch();
    EXPECT_EQ(standIns.instance.claims, 1);
    standIns.instance.launch();
    PopoverWindow* popover = delegate().popoverWindow();
    ASSERT_TRUE(popover->isShown());
    EXPECT_TRUE(standIns.mouseMonitor.hasMonitors());
    standIns.instance.launch();
    EXPECT_TRUE(popover->isShown()) << "a second launch closed it";
    EXPECT_EQ(delegate().menuWindow(), nullptr);
}

// Without a tray the menu's window is the only way to the settings, the history and Quit: closing it
// only hides it, and a later launch brings it back.
TEST_F(AppDelegateTest, WithoutATrayTheClosedMenuWindowComesBackAtALaterLaunch)
{
    standIns.tray.available = false;
    launch();
    const QPointer<HostWindow> menu = delegate().menuWindow();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, readyDeadlineMs));

    menu->close();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(delegate().menuWindow(), menu.data()) << "closing let the window go";

    standIns.instance.launch();
    HostWindow* reopened = delegate().menuWindow();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->isShown());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reopened, readyDeadlineMs));
    EXPECT_EQ(reopened->width(), 260);
    EXPECT_TRUE(isActive(reopened));
    saveScreenshot(reopened, QStringLiteral("AppWindows-menuReopened"));
}

// Quit ends the event loop at once, also while a dictation waits for the speech service, whose
// recording is kept; the delegate then goes with everything it owns, and the store finishes its work.
TEST_F(AppDelegateTest, QuitEndsTheEventLoopWithADictationInFlight)
{
    standIns.secrets.items.insert(QStringLiteral("deepgramAPIKey"), "dg-key");
    standIns.secrets.items.insert(QStringLiteral("openRouterAPIKey"), "or-key");
    auto slow = FakeDeepgramServer::transcriptReply(QStringLiteral("never pasted"));
    slow.delay = std::chrono::seconds(3);
    speech.setReply(slow);
    launch();

    pressHotkey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate().appState().isRecording(); }, 3000));
    releaseHotkey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return speech.requestCount() == 1; }, 3000));
    ASSERT_TRUE(delegate().appState().isProcessing());
    const QString recording = delegate().audioRecorder()->recordingURL()->toLocalFile();

    standIns.tray.click();
    QQuickWindow* popover = delegate().popoverWindow()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover, readyDeadlineMs));
    QTimer::singleShot(0, popover,
                       [&] { click(popover, findItem(delegate().popoverWindow()->rootView(), "quitRow")); });
    QElapsedTimer loop;
    loop.start();
    QTimer failsafe;
    failsafe.callOnTimeout([] { QCoreApplication::exit(1); });
    failsafe.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_LT(loop.elapsed(), 2000);

    m_delegate.reset();
    EXPECT_TRUE(standIns.pasteboard.writes.isEmpty());
    EXPECT_FALSE(QFile::exists(recording));
    EXPECT_TRUE(QFile::exists(keptPath(recording)));
    EXPECT_TRUE(standIns.log.lines().contains("[Pipeline] Recording kept at: " + keptPath(recording)));
}

// Quit between a paste and the restoration of the user's clipboard: the loop ends once the user's
// content is back, 0.3 s after the paste's key came up, not before (the application pasted into may
// still fetch the dictation from this program) and not at the bound.
TEST_F(AppDelegateTest, QuitAfterAPasteEndsOnceTheUsersClipboardIsBack)
{
    standIns.secrets.items.insert(QStringLiteral("deepgramAPIKey"), "dg-key");
    speech.setReply(FakeDeepgramServer::transcriptReply(QStringLiteral("dictated")));
    standIns.pasteboard.held = FakePasteboard::plainText(QStringLiteral("user's text"));
    launch();
    pressHotkey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate().appState().isRecording(); }, 3000));
    releaseHotkey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !standIns.pasteboard.writes.isEmpty(); }, 3000));
    // The paste's waits, 50 and 10 ms.
    standIns.timers.advance(std::chrono::milliseconds(60));
    ASSERT_EQ(standIns.keys.events.size(), 2);
    const std::chrono::milliseconds keyUp = standIns.timers.now();
    // The record is written meanwhile, on the store's thread: only the restoration is left.
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate().processingPipeline()->runsInFlight() == 0; }, 3000));

    const std::chrono::milliseconds end = quitWhileTheClockRuns();

    EXPECT_EQ(end, keyUp + TextInsertionService::restoreDelay);
    EXPECT_EQ(standIns.pasteboard.string(), "user's text");
    EXPECT_TRUE(
        standIns.log.lines().contains("[Sondrel] Quitting once the paste under way has put the clipboard back"));
}

// Quit while the recorder's stop hangs (a disk that stalls): the loop ends at the bound, and the
// recording is kept when the delegate goes, instead of being left in the temporary folder.
TEST_F(AppDelegateTest, AQuitThatWaitsTooLongEndsAtTheBoundAndStillKeepsTheRecording)
{
    launch();
    pressHotkey();
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate().appState().isRecording(); }, 3000));
    const QString recording = delegate().audioRecorder()->recordingURL()->toLocalFile();
    Gate disk;
    standIns.fileWriter.onClose = disk.passage();

    const std::chrono::milliseconds start = standIns.timers.now();
    const std::chrono::milliseconds end = quitWhileTheClockRuns([&disk] { return disk.arrivals() > 0; });

    EXPECT_EQ(end, start + AppDelegate::quitBound);
    EXPECT_TRUE(standIns.log.lines().contains("[Sondrel] Quitting without waiting any longer for the recording"));
    disk.open();
    m_delegate.reset();
    EXPECT_FALSE(QFile::exists(recording));
    EXPECT_TRUE(QFile::exists(keptPath(recording)));
}

// The settings window as the program opens it: every page reachable from its sidebar, a typed key kept
// across page switches and saved to the key store, and a closed window that opens again afresh.
TEST_F(AppDelegateTest, TheSettingsWindowKeepsATypedKeyAcrossPagesSavesItAndReopensAfresh)
{
    launch();
    delegate().openSettings();
    QPointer<HostWindow> window = delegate().settingsWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(isActive(window));
    const auto item = [&](const QString& name, QQuickItem* within = nullptr) {
        return findItem(within ? within : window->rootView(), name);
    };
    const auto show = [&](const QString& rawValue, const QString& pageName) -> QQuickItem* {
        click(window, item(QStringLiteral("sidebarButton") + rawValue));
        QQuickItem* page = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            page = item(pageName);
            return page && page->opacity() == 1;
        });
        EXPECT_TRUE(shown) << rawValue.toStdString();
        return page;
    };
    const auto deepgramField = [&] {
        return item(QStringLiteral("keyField"), item(QStringLiteral("deepgramKeyCard")));
    };

    const std::pair<QString, QString> pages[] = {
        {"General", "generalSettingsContent"},       {"API", "apiSettingsContent"},
        {"Scenes", "scenesSettingsContent"},         {"Snippets", "snippetsSettingsContent"},
        {"Vocabulary", "vocabularySettingsContent"}, {"Hotkey", "hotkeySettingsContent"},
    };
    for (const auto& [rawValue, pageName] : pages)
        ASSERT_NE(show(rawValue, pageName), nullptr);

    ASSERT_NE(show(QStringLiteral("API"), QStringLiteral("apiSettingsContent")), nullptr);
    QQuickItem* field = deepgramField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), "");
    click(window, field);
    typeInto(field, QStringLiteral("dg-shell-key"));
    EXPECT_EQ(field->property("text").toString(), "dg-shell-key");

    ASSERT_NE(show(QStringLiteral("Hotkey"), QStringLiteral("hotkeySettingsContent")), nullptr);
    ASSERT_NE(show(QStringLiteral("API"), QStringLiteral("apiSettingsContent")), nullptr);
    EXPECT_EQ(deepgramField()->property("text").toString(), "dg-shell-key");
    EXPECT_FALSE(standIns.secrets.items.contains(QStringLiteral("deepgramAPIKey")));

    QQuickItem* card = item(QStringLiteral("deepgramKeyCard"));
    click(window, item(QStringLiteral("saveButton"), card));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return item(QStringLiteral("saveTitle"), card)->property("text").toString() == "Saved"; }));
    EXPECT_EQ(standIns.secrets.items.value(QStringLiteral("deepgramAPIKey")), "dg-shell-key");
    QTest::qWait(300);
    saveScreenshot(window, QStringLiteral("AppWindows-settings-key-saved"));

    // Closed and opened again: a new window on General, the stored key read back, nothing else kept.
    const QPointer<HostWindow> closed = window;
    window->close();
    delegate().openSettings();
    window = delegate().settingsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window.data(), closed.data());
    ASSERT_TRUE(isActive(window));
    EXPECT_NE(item(QStringLiteral("generalSettingsContent")), nullptr);
    ASSERT_NE(show(QStringLiteral("API"), QStringLiteral("apiSettingsContent")), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return deepgramField()->property("text").toString() == "dg-shell-key"; }));
    EXPECT_EQ(deepgramField()->property("echoMode").toInt(), 2) << "hidden again";
    EXPECT_EQ(item(QStringLiteral("saveTitle"), item(QStringLiteral("deepgramKeyCard")))->property("text").toString(),
              "Save");
}

// The usual editing keys work in a text field of the program's windows: no menu bar is needed.
TEST_F(AppDelegateTest, TheEditingKeysWorkInATextFieldOfAWindow)
{
    QQmlEngine& engine = harness.engine();
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtQuick.Controls\n"
                      "Item { TextField { objectName: \"field\"; width: 300; focus: true } }",
                      QUrl(QStringLiteral("field.qml")));
    RootView content;
    content.view.reset(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(content.view) << component.errorString().toStdString();
    HostWindow window(std::move(content), {.title = QStringLiteral("Sondrel"), .size = {700, 500}});
    window.bringForward();
    ASSERT_TRUE(isActive(&window));
    QQuickItem* field = findItem(window.rootView(), "field");
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    const auto text = [&] {
        return field->property("text").toString();
    };
    const auto key = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        if (awaitFocus(field))
            QTest::keyClick(&window, key, modifiers);
    };

    typeInto(field, QStringLiteral("hello world"));
    ASSERT_EQ(text(), "hello world");
    key(Qt::Key_A);
    EXPECT_EQ(field->property("selectedText").toString(), "hello world");
    key(Qt::Key_C);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello world");
    key(Qt::Key_X);
    EXPECT_EQ(text(), "");
    key(Qt::Key_V);
    key(Qt::Key_V);
    EXPECT_EQ(text(), "hello worldhello world");
    key(Qt::Key_Z);
    EXPECT_EQ(text(), "hello world");
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(), "hello worldhello world");
    // No key ends the program.
    key(Qt::Key_Q);
    key(Qt::Key_W);
    QTest::qWait(20);
    EXPECT_TRUE(window.isVisible());
}

// The input-monitoring guide, which only a caller of the delegate opens: its window, its reuse, and
// the three ways it closes.
class PermissionGuideTest : public AppDelegateTest {
protected:
    void SetUp() override
    {
        launch();
        standIns.log.clear();
    }

    HostWindow* openGuide()
    {
        delegate().showInputMonitoringGuide();
        HostWindow* window = delegate().permissionWindow();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window, readyDeadlineMs));
        return window;
    }

    QQuickItem* guideItem(const QString& objectName)
    {
        HostWindow* window = delegate().permissionWindow();
        QQuickItem* found = window ? findItem(window->rootView(), objectName) : nullptr;
        EXPECT_NE(found, nullptr) << objectName.toStdString();
        return found;
    }

    // A guide opened without the permission, whose check finds it granted: it shows the granted state
    // and hands back half a second later.
    HostWindow* openGuideAndGrantDuringCheck()
    {
        standIns.keyMonitor.listenAccess = false;
        HostWindow* window = openGuide();
        if (!window)
            return nullptr;
        click(window, guideItem("checkButton"));
        standIns.keyMonitor.listenAccess = true;
        standIns.timers.advance(std::chrono::milliseconds(500));
        EXPECT_EQ(guideItem("guideTitle")->property("text").toString(), "Permission Granted!");
        return window;
    }

    // The guide's symbol is painted a frame after the window first shows.
    bool waitForPaintedIcon(QQuickWindow* window)
    {
        QQuickItem* icon = guideItem("guideIcon");
        if (!icon)
            return false;
        const QRect area = icon->mapRectToScene(QRectF(QPointF(), icon->size())).toRect();
        return QTest::qWaitFor(
            [&] {
                const QImage picture = window->grabWindow();
                for (int y = area.top(); y <= area.bottom(); ++y) {
                    for (int x = area.left(); x <= area.right(); ++x) {
                        if (picture.pixel(x, y) != window->color().rgb())
                            return true;
                    }
                }
                return false;
            },
            readyDeadlineMs);
    }

    bool waitForClosedGuide()
    {
        return QTest::qWaitFor([this] { return delegate().permissionWindow() == nullptr; }, 2000);
    }

    int restarts() const
    {
        return int(standIns.log.lines().count(QStringLiteral("[HotkeyManager] Stopped listening")));
    }
    int starts() const
    {
        return int(standIns.log.lines().count(QStringLiteral("[HotkeyManager] Starting to listen for hotkeys...")));
    }
};

TEST_F(PermissionGuideTest, OpensOneFloatingWindowThatItsCloseButtonCloses)
{
    standIns.keyMonitor.listenAccess = false;
    const QPointer<HostWindow> window = openGuide();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isShown());
    EXPECT_EQ(window->title(), "Permission Required");
    EXPECT_EQ(window->width(), 500);
    EXPECT_GE(window->height(), 400);
    EXPECT_EQ(window->minimumSize(), window->size()) << "not resizable";
    EXPECT_EQ(window->maximumSize(), window->size());
    EXPECT_TRUE(window->flags() & Qt::WindowStaysOnTopHint) << "floating";
    EXPECT_TRUE(window->flags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->flags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(window->rootView()->size(), QSizeF(window->size())) << "the guide fills the window";
    EXPECT_EQ(window->height(), std::ceil(window->rootView()->implicitHeight()))
        << "the steps make the guide taller than 400, and nothing of it is cut";
    EXPECT_LE((window->geometry().center() - screenCentre()).manhattanLength(), 2) << "centred";
    EXPECT_TRUE(isActive(window));
    EXPECT_EQ(guideItem("guideTitle")->property("text").toString(), "Input Monitoring Required");
    EXPECT_TRUE(waitForPaintedIcon(window));
    saveScreenshot(window, QStringLiteral("AppWindows-permissionGuide"));

    delegate().showInputMonitoringGuide();
    EXPECT_EQ(delegate().permissionWindow(), window.data()) << "the second showing brings the same window";
    EXPECT_TRUE(delegate().permissionGuide()->hasPermissionCheckTimer());

    // The title bar's close button, as the window manager reports it.
    QCloseEvent close;
    QCoreApplication::sendEvent(window, &close);
    EXPECT_TRUE(waitForClosedGuide());
    EXPECT_FALSE(delegate().permissionGuide()->isGuideOpen());
    EXPECT_FALSE(delegate().permissionGuide()->hasPermissionCheckTimer()) << "the timer stops with the window";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 2000)) << "the window is let go";

    // The next showing opens a new guide.
    EXPECT_NE(openGuide(), nullptr);
    EXPECT_TRUE(delegate().permissionGuide()->hasPermissionCheckTimer());
    EXPECT_EQ(restarts(), 0);
}

TEST_F(PermissionGuideTest, ContinueClosesTheGuideAndRestartsTheHotkeyMonitorOnce)
{
    standIns.keyMonitor.listenAccess = true;
    const QPointer<HostWindow> window = openGuide();
    ASSERT_TRUE(window);
    EXPECT_EQ(guideItem("guideTitle")->property("text").toString(), "Permission Granted!");
    EXPECT_EQ(window->size(), QSize(500, 400));
    EXPECT_TRUE(waitForPaintedIcon(window));
    saveScreenshot(window, QStringLiteral("AppWindows-permissionGuideGranted"));

    click(window, guideItem("continueButton"));
    EXPECT_TRUE(waitForClosedGuide());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 2000)) << "the window is let go";
    EXPECT_EQ(restarts(), 1);
    EXPECT_EQ(starts(), 1);
    EXPECT_FALSE(delegate().permissionGuide()->hasPermissionCheckTimer());
    EXPECT_EQ(standIns.keyMonitor.monitors.size(), 4u) << "one set of hotkey monitors";
}

TEST_F(PermissionGuideTest, ContinuePressedBeforeTheCheckHandsBackRestartsTheHotkeyMonitorOnce)
{
    const QPointer<HostWindow> window = openGuideAndGrantDuringCheck();
    ASSERT_TRUE(window);
    click(window, guideItem("continueButton"));
    // The check's own hand-back falls due while the guide closes.
    standIns.timers.advance(std::chrono::milliseconds(500));
    EXPECT_TRUE(waitForClosedGuide());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 2000));
    standIns.timers.advance(std::chrono::seconds(1));
    QTest::qWait(20);
    EXPECT_EQ(restarts(), 1);
    EXPECT_EQ(starts(), 1);
}

TEST_F(PermissionGuideTest, ACheckThatEndsAfterTheGuideWasClosedRestartsNothing)
{
    const QPointer<HostWindow> window = openGuideAndGrantDuringCheck();
    ASSERT_TRUE(window);
    click(window, guideItem("closeButton"));
    EXPECT_TRUE(waitForClosedGuide());
    standIns.timers.advance(std::chrono::seconds(1));
    QTest::qWait(20);
    EXPECT_EQ(restarts(), 0);
    EXPECT_EQ(starts(), 0);

    // Left alone, the next guide's check hands back by itself half a second after it found the permission.
    ASSERT_NE(openGuideAndGrantDuringCheck(), nullptr);
    standIns.timers.advance(std::chrono::milliseconds(500));
    EXPECT_TRUE(waitForClosedGuide());
    QTest::qWait(20);
    EXPECT_EQ(restarts(), 1);
    EXPECT_EQ(starts(), 1);
}

TEST_F(PermissionGuideTest, TheCheckOfThisEditionOnlyLogs)
{
    delegate().checkInputMonitoringPermission();
    EXPECT_EQ(sondrelLines(standIns.log), QStringList{"[Sondrel] Direct version - no permission check needed"});
    EXPECT_EQ(delegate().permissionWindow(), nullptr);
}

} // namespace
