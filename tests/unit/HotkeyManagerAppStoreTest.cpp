/*
 * Drives HotkeyManagerAppStore through a fake key event monitor and a fake system log, checking
 * which log lines it writes and which of its two callbacks run. The fixture builds the detector
 * with callbacks that append "onKeyDown" or "onKeyUp" to edges. type() feeds events one at a time
 * and flushes posted events after each, so queued edges run in order. Parameterized suites cover
 * the permission paths at start and which events count as Fn changes; the plain tests cover
 * re-enabling after a timeout, stopping mid-press, starting twice and destruction.
 */
#include "shell/HotkeyManagerAppStore.h"

#include "FakeKeyEventMonitor.h"
#include "FakeSystemLog.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr quint64 fn = KeyEvent::functionFlag;
constexpr quint64 shift = KeyEvent::shiftFlag;

// Every line the detector writes starts with this prefix, so expected logs are built through it.
QString tagged(const QString& text)
{
    return QStringLiteral("[HotkeyManager] ") + text;
}

// The three lines of a start whose event tap is made; the Granted and GrantedWhenAsked cases both
// end with them.
const QStringList tapCreated = {tagged("Starting CGEventTap for hotkey detection..."),
                                tagged("✅ Event tap created successfully (Input Monitoring)"),
                                tagged("Press Fn key to record")};

class AppStoreFixture {
protected:
    // Builds the detector over the fakes; its callbacks only record their name in edges, in the
    // order they run.
    void create()
    {
        detector = std::make_unique<HotkeyManagerAppStore>(log, keyboard);
        detector->setOnKeyDown([this] { edges.append("onKeyDown"); });
        detector->setOnKeyUp([this] { edges.append("onKeyUp"); });
    }

    // Starts listening and then clears the log, so a test's expectations hold only the lines its
    // own events cause.
    void listen()
    {
        create();
        detector->startListening();
        log.clear();
    }

    // Flushing after each event lets an edge the detector queues run before the next event
    // arrives; a test that delivers without flushing can see what is still pending.
    void type(const QList<KeyEvent>& events)
    {
        for (const KeyEvent& event : events) {
            keyboard.deliver(event);
            QCoreApplication::sendPostedEvents();
        }
    }

    FakeSystemLog log;
    FakeKeyEventMonitor keyboard;
    std::unique_ptr<HotkeyManagerAppStore> detector;
    QStringList edges;
};

// One start-up path. granted is the access the fake reports at first, grantOnRequest whether
// asking grants it, and refuseMonitor whether the monitor is refused. listening says whether a
// monitor should exist afterwards and whether an Fn press should reach onKeyDown.
struct PermissionCase {
    const char* name;
    bool granted;
    bool grantOnRequest;
    bool refuseMonitor;
    QStringList expectedLog;
    bool listening;
};

// Lets GoogleTest print a case by its name in failure messages instead of its raw bytes.
void PrintTo(const PermissionCase& permission, std::ostream* out)
{
    *out << permission.name;
}

class AppStorePermissionTest : public AppStoreFixture, public ::testing::TestWithParam<PermissionCase> {};

} // namespace

TEST_P(AppStorePermissionTest, ListensOnlyWithPermissionAndAMonitor)
{
    const PermissionCase& permission = GetParam();
    // The fake is set up before create(), so the detector sees these answers from its first call.
    keyboard.listenAccess = permission.granted;
    keyboard.grantOnRequest = permission.grantOnRequest;
    keyboard.refuseMonitors = permission.refuseMonitor;
    create();
    EXPECT_EQ(detector->checkPermission(), permission.granted);

    detector->startListening();
    EXPECT_EQ(log.lines(), permission.expectedLog);
    // Access is asked for only when it was not already granted, and then exactly once.
    EXPECT_EQ(keyboard.accessRequests, permission.granted ? 0 : 1);
    EXPECT_EQ(keyboard.monitors.size(), permission.listening ? 1u : 0u);

    // Key code 63 with the Fn flag; when the detector is not listening no monitor receives it, so
    // no edge follows.
    type({{KeyEvent::FlagsChanged, 63, fn}});
    EXPECT_EQ(edges, permission.listening ? QStringList({"onKeyDown"}) : QStringList());
}

// The four cases take their test names from their name field. Denied never logs a start.
// MonitorRefused has permission but logs the failure and where to grant it.
INSTANTIATE_TEST_SUITE_P(
    Permissions, AppStorePermissionTest,
    ::testing::Values(
        PermissionCase{"Granted", true, false, false, tapCreated, true},
        PermissionCase{"GrantedWhenAsked", false, true, false,
                       QStringList{tagged("Input Monitoring permission not granted, requesting...")} + tapCreated,
                       true},
        PermissionCase{"Denied",
                       false,
                       false,
                       false,
                       {tagged("Input Monitoring permission not granted, requesting..."),
                        tagged("❌ User denied Input Monitoring permission")},
                       false},
        PermissionCase{"MonitorRefused",
                       true,
                       false,
                       true,
                       {tagged("Starting CGEventTap for hotkey detection..."), tagged("❌ Failed to create event tap"),
                        tagged("Please grant Input Monitoring permission in System Settings > Privacy & "
                               "Security > Input Monitoring")},
                       false}),
    [](const ::testing::TestParamInfo<PermissionCase>& info) { return std::string(info.param.name); });

namespace {

// Events typed after listening starts, with the log lines and edges they must produce.
struct TapCase {
    const char* name;
    QList<KeyEvent> events;
    QStringList expectedLog;
    QStringList expectedEdges;
};

void PrintTo(const TapCase& tap, std::ostream* out)
{
    *out << tap.name;
}

class AppStoreTapTest : public AppStoreFixture, public ::testing::TestWithParam<TapCase> {};

} // namespace

TEST_P(AppStoreTapTest, ReportsOnlyFnChanges)
{
    listen();
    type(GetParam().events);
    EXPECT_EQ(log.lines(), GetParam().expectedLog);
    EXPECT_EQ(edges, GetParam().expectedEdges);
}

// Only FlagsChanged events of key code 63 count, and only when the Fn bit differs from the last
// reported state. In the first case, the repeat with Shift added and the second release report
// nothing. The same bit on key code 56, KeyDown and KeyUp events of code 63, and a monitor
// disabled by user input report nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Events, AppStoreTapTest,
    ::testing::Values(TapCase{"FnPressWithRepeatsInTheSameState",
                              {{KeyEvent::FlagsChanged, 63, fn},
                               {KeyEvent::FlagsChanged, 63, fn | shift},
                               {KeyEvent::FlagsChanged, 63, 0},
                               {KeyEvent::FlagsChanged, 63, 0}},
                              {tagged("Fn key DOWN"), tagged("Fn key UP")},
                              {"onKeyDown", "onKeyUp"}},
                      TapCase{"FnBitOnAnotherKey", {{KeyEvent::FlagsChanged, 56, fn | shift}}, {}, {}},
                      TapCase{"KeyEventsOfTheFnCode", {{KeyEvent::KeyDown, 63, fn}, {KeyEvent::KeyUp, 63, fn}}, {}, {}},
                      TapCase{"DisabledByUserInput", {{KeyEvent::MonitorDisabledByUserInput, 0, 0}}, {}, {}}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

namespace {

class HotkeyManagerAppStoreTest : public AppStoreFixture, public ::testing::Test {};

} // namespace

TEST_F(HotkeyManagerAppStoreTest, AMonitorDisabledByTimeoutIsEnabledAgain)
{
    listen();
    // The fake disables the most recent monitor as if it timed out; the detector re-enables it,
    // and the following press shows the monitor still delivers.
    keyboard.disableByTimeout(*keyboard.lastToken);
    EXPECT_EQ(log.lines(), QStringList({tagged("Event tap was disabled by timeout, re-enabling...")}));

    type({{KeyEvent::FlagsChanged, 63, fn}});
    EXPECT_EQ(edges, QStringList({"onKeyDown"}));
}

TEST_F(HotkeyManagerAppStoreTest, StopWhileHeldReportsTheReleaseAndTheNextPressIsFresh)
{
    listen();
    type({{KeyEvent::FlagsChanged, 63, fn}});
    detector->stopListening();
    EXPECT_EQ(log.lines().last(), tagged("Stopped listening"));
    EXPECT_TRUE(keyboard.monitors.isEmpty());
    // Stopping while Fn is held queues an onKeyUp, so edges are checked only after this flush. The
    // press after restarting gives a new onKeyDown, which shows the held state was reset.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(edges, QStringList({"onKeyDown", "onKeyUp"}));

    detector->startListening();
    type({{KeyEvent::FlagsChanged, 63, fn}});
    EXPECT_EQ(edges, QStringList({"onKeyDown", "onKeyUp", "onKeyDown"}));
}

TEST_F(HotkeyManagerAppStoreTest, StartingTwiceKeepsOneMonitor)
{
    listen();
    // A second start while listening adds no monitor, and one stop removes the only one.
    detector->startListening();
    EXPECT_EQ(keyboard.monitors.size(), 1u);
    detector->stopListening();
    EXPECT_TRUE(keyboard.monitors.isEmpty());
}

TEST_F(HotkeyManagerAppStoreTest, DestructionStopsWithoutFurtherCallbacks)
{
    listen();
    type({{KeyEvent::FlagsChanged, 63, fn}});
    // This release is delivered without flushing, so its onKeyUp is still queued when the detector
    // is destroyed; it is expected to be dropped, leaving only the earlier onKeyDown.
    keyboard.deliver({KeyEvent::FlagsChanged, 63, 0});
    detector.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(keyboard.monitors.isEmpty());
    EXPECT_EQ(log.lines().last(), tagged("Stopped listening"));
    EXPECT_EQ(edges, QStringList({"onKeyDown"}));
}
