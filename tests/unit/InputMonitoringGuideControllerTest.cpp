#include "shell/InputMonitoringGuideController.h"

#include "FakeKeyEventMonitor.h"
#include "FakeOneShotTimers.h"
#include "FakeSystemLog.h"
#include "FakeUserDefaults.h"
#include "QtPrinters.h"
#include "core/NotificationCenter.h"
#include "shell/HotkeyManager.h"
#include "shell/InputMonitoringGuideSurface.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

// The guide's window as the test sees it: each opening, bringing forward and closing, in order, and
// the actions of the guide open now, which the test runs as the guide or the window would.
class FakeGuideSurface final : public InputMonitoringGuideSurface {
public:
    void open(Actions given) override
    {
        calls.append(QStringLiteral("open"));
        actions = std::move(given);
        isOpen = true;
    }
    void bringForward() override { calls.append(QStringLiteral("bringForward")); }
    void close() override
    {
        calls.append(QStringLiteral("close"));
        isOpen = false;
    }

    QStringList calls;
    Actions actions;
    bool isOpen = false;
};

class InputMonitoringGuideControllerTest : public ::testing::Test {
protected:
    InputMonitoringGuideControllerTest()
    {
        hotkeyManager.setOnKeyDown([this] { edges.append(QStringLiteral("down")); });
        hotkeyManager.setOnKeyUp([this] { edges.append(QStringLiteral("up")); });
        hotkeyManager.startListening();
        log.clear();
    }

    // How often the hotkey monitor was stopped and started since the log was last cleared.
    int count(const QString& line) const { return int(log.lines().count(QStringLiteral("[HotkeyManager] ") + line)); }
    int restarts() const { return count("Stopped listening"); }

    FakeSystemLog log;
    FakeUserDefaults defaults;
    NotificationCenter notifications;
    FakeKeyEventMonitor keyboard;
    HotkeyManager hotkeyManager{defaults, log, notifications, keyboard};
    FakeOneShotTimers timers;
    FakeGuideSurface surface;
    InputMonitoringGuideController guide{
        {.surface = surface, .hotkeyManager = hotkeyManager, .timers = timers, .log = log}};
    QStringList edges;
};

TEST_F(InputMonitoringGuideControllerTest, TheCheckOfThisEditionOnlySaysThereIsNone)
{
    guide.checkInputMonitoringPermission();
    EXPECT_EQ(log.lines(), QStringList{"[Sondrel] Direct version - no permission check needed"});
    EXPECT_TRUE(surface.calls.isEmpty());
    EXPECT_EQ(timers.startedCount(), 0u);
}

TEST_F(InputMonitoringGuideControllerTest, ShowingTwiceOpensOneWindowAndKeepsItsTimerRunning)
{
    guide.showInputMonitoringGuide();
    EXPECT_EQ(surface.calls, QStringList{"open"});
    EXPECT_TRUE(guide.isGuideOpen());
    EXPECT_TRUE(guide.hasPermissionCheckTimer());
    EXPECT_EQ(timers.startedCount(), 1u);

    timers.advance(1500ms);
    guide.showInputMonitoringGuide();
    EXPECT_EQ(surface.calls, QStringList({"open", "bringForward"}));
    EXPECT_EQ(timers.startedCount(), 1u) << "the second showing does not restart the timer";

    // It repeats every 2 seconds from the first showing, doing nothing else.
    timers.advance(500ms);
    EXPECT_EQ(timers.startedCount(), 2u);
    timers.advance(2s);
    EXPECT_EQ(timers.startedCount(), 3u);
    EXPECT_EQ(timers.pendingCount(), 1);
    EXPECT_EQ(surface.calls, QStringList({"open", "bringForward"}));
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(InputMonitoringGuideControllerTest, StartingTheTimerTwiceLeavesOne)
{
    guide.startPermissionCheckTimer();
    guide.startPermissionCheckTimer();
    EXPECT_EQ(timers.pendingCount(), 1);
    timers.advance(2s);
    EXPECT_EQ(timers.pendingCount(), 1);
}

TEST_F(InputMonitoringGuideControllerTest, ClosingStopsTheTimerAndClosesTheWindowOnce)
{
    guide.showInputMonitoringGuide();
    guide.closePermissionGuide();
    EXPECT_EQ(surface.calls, QStringList({"open", "close"}));
    EXPECT_FALSE(guide.isGuideOpen());
    EXPECT_FALSE(guide.hasPermissionCheckTimer());
    EXPECT_EQ(timers.pendingCount(), 0);

    guide.closePermissionGuide();
    EXPECT_EQ(surface.calls, QStringList({"open", "close"}));

    // The next showing opens a new guide with a new timer.
    guide.showInputMonitoringGuide();
    EXPECT_EQ(surface.calls, QStringList({"open", "close", "open"}));
    EXPECT_EQ(timers.pendingCount(), 1);
}

TEST_F(InputMonitoringGuideControllerTest, GrantedClosesTheGuideAndRestartsTheHotkeyMonitorOnceWithAFreshPress)
{
    // Fn is held when the permission comes.
    keyboard.deliver({KeyEvent::FlagsChanged, KeyEvent::functionKeyCode, KeyEvent::functionFlag});
    QCoreApplication::sendPostedEvents();
    guide.showInputMonitoringGuide();
    log.clear();

    surface.actions.onPermissionGranted();
    EXPECT_EQ(surface.calls, QStringList({"open", "close"}));
    EXPECT_FALSE(guide.isGuideOpen());
    EXPECT_EQ(timers.pendingCount(), 0);
    EXPECT_EQ(restarts(), 1);
    EXPECT_EQ(count("Starting to listen for hotkeys..."), 1);
    const QStringList lines = log.lines();
    EXPECT_LT(lines.indexOf("[HotkeyManager] Stopped listening"),
              lines.indexOf("[HotkeyManager] Starting to listen for hotkeys..."));
    EXPECT_EQ(keyboard.monitors.size(), 4u) << "one set of monitors, listening again";

    // "Continue" pressed in the half second before the guide handed back by itself: nothing more.
    surface.actions.onPermissionGranted();
    surface.actions.onClose();
    surface.actions.onWindowClosed();
    EXPECT_EQ(restarts(), 1);
    EXPECT_EQ(surface.calls, QStringList({"open", "close"}));

    // The press held across the restart ended with it; the next one is a new press.
    QCoreApplication::sendPostedEvents();
    keyboard.deliver({KeyEvent::FlagsChanged, KeyEvent::functionKeyCode, KeyEvent::functionFlag});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(edges, QStringList({"down", "up", "down"}));
}

// A guide closed one way or another hands nothing back when its check ends later.
class ClosedGuideTest : public InputMonitoringGuideControllerTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClosedGuideTest, ALateGrantRestartsNothing)
{
    guide.showInputMonitoringGuide();
    const InputMonitoringGuideSurface::Actions first = surface.actions;
    switch (GetParam()) {
    case 0:
        first.onClose();
        break;
    case 1:
        // The window's own close button stops the timer as well.
        first.onWindowClosed();
        break;
    case 2:
        guide.closePermissionGuide();
        break;
    case 3:
        // A new guide is open by the time the first one's check ends.
        guide.closePermissionGuide();
        guide.showInputMonitoringGuide();
        break;
    }
    const bool reopened = GetParam() == 3;
    EXPECT_EQ(guide.isGuideOpen(), reopened);
    EXPECT_EQ(timers.pendingCount(), reopened ? 1 : 0);
    log.clear();

    first.onPermissionGranted();
    first.onClose();
    EXPECT_EQ(restarts(), 0);
    EXPECT_EQ(guide.isGuideOpen(), reopened) << "the first guide's actions reach no later guide";
    EXPECT_EQ(surface.calls.count("close"), 1);
}

INSTANTIATE_TEST_SUITE_P(EachWayOfClosing, ClosedGuideTest, ::testing::Values(0, 1, 2, 3));

TEST_F(InputMonitoringGuideControllerTest, ActionsThatOutliveTheControllerDoNothing)
{
    InputMonitoringGuideSurface::Actions actions;
    {
        InputMonitoringGuideController shortLived{
            {.surface = surface, .hotkeyManager = hotkeyManager, .timers = timers, .log = log}};
        shortLived.showInputMonitoringGuide();
        actions = surface.actions;
    }
    EXPECT_EQ(timers.pendingCount(), 0);
    log.clear();
    actions.onPermissionGranted();
    actions.onClose();
    actions.onWindowClosed();
    EXPECT_EQ(restarts(), 0);
    EXPECT_EQ(surface.calls, QStringList{"open"});
}

} // namespace
