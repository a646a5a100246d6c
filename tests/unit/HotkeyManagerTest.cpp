/*
 * Tests HotkeyManager against fake defaults, a fake log and a fake key event monitor, with a real
 * NotificationCenter carrying the "HotkeyChanged" notice. The fixture saves a hotkey into the
 * defaults through AppSettings and builds a manager whose callbacks write their own name to the
 * log. It then starts the manager and clears the log, so each test sees only what its events
 * cause. An edge is decided when an event is delivered, but its callback runs only when the main
 * queue is run, which type() does after each event. The static decision functions are also tested
 * on their own, without a manager, and modifierSymbols is checked for its symbol order.
 */
#include "shell/HotkeyManager.h"

#include "FakeKeyEventMonitor.h"
#include "FakeSystemLog.h"
#include "FakeUserDefaults.h"
#include "core/AppSettings.h"
#include "core/HotkeyPreset.h"
#include "core/NotificationCenter.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr quint64 fn = KeyEvent::functionFlag;
constexpr quint64 shift = KeyEvent::shiftFlag;
constexpr quint64 control = KeyEvent::controlFlag;
constexpr quint64 option = KeyEvent::optionFlag;
constexpr quint64 command = KeyEvent::commandFlag;
constexpr quint16 space = KeyEvent::spaceKeyCode;

// A FlagsChanged event whose key code defaults to 56; the decision for such events is given only
// the modifier flags, so the code matters only where a test wants it in view.
KeyEvent flags(quint64 held, quint16 keyCode = 56)
{
    return {KeyEvent::FlagsChanged, keyCode, held};
}
KeyEvent keyDown(quint16 keyCode, quint64 held)
{
    return {KeyEvent::KeyDown, keyCode, held};
}
KeyEvent keyUp(quint16 keyCode, quint64 held)
{
    return {KeyEvent::KeyUp, keyCode, held};
}

QString tagged(const QString& text)
{
    return QStringLiteral("[HotkeyManager] ") + text;
}

// What the log shows for an edge whose callback runs, the callback's own mark included.
QStringList downEdge()
{
    // The first line is written when the edge is decided; the other three come only when the main
    // queue runs. type() runs the queue after each event, so in its logs the four stay together.
    return {tagged("triggerKeyDown: calling onKeyDown callback"),
            tagged("triggerKeyDown: in main queue, onKeyDown is set"), "onKeyDown",
            tagged("triggerKeyDown: callback executed")};
}
QStringList upEdge()
{
    return {tagged("triggerKeyUp: calling onKeyUp callback"), tagged("triggerKeyUp: in main queue, onKeyUp is set"),
            "onKeyUp", tagged("triggerKeyUp: callback executed")};
}
// The line written for each key event of the hotkey's own code; type is the raw event type, 10 for
// a key down and 11 for a key up in these cases.
QString keyEventLine(quint16 keyCode, quint32 type, quint64 held)
{
    return tagged(QStringLiteral("Key event: keyCode=%1, type=%2, modifiers=%3").arg(keyCode).arg(type).arg(held));
}
QString notHeld()
{
    return tagged("Key pressed but required modifiers not held");
}
QString hotkeyDown(quint32 keyCode)
{
    return tagged(QStringLiteral("Hotkey DOWN detected! (keyCode: %1)").arg(keyCode));
}
QString hotkeyUp(quint32 keyCode)
{
    return tagged(QStringLiteral("Hotkey UP detected! (keyCode: %1)").arg(keyCode));
}
// The six lines of a start: the four monitors (flags and key, global and local), then the hotkey
// with its modifier symbols, which are empty for Fn.
QStringList startLines(quint32 keyCode, const QString& symbols)
{
    return {
        tagged("Starting to listen for hotkeys..."),
        tagged("Global flags monitor installed"),
        tagged("Local flags monitor installed"),
        tagged("Global key monitor installed"),
        tagged("Local key monitor installed"),
        tagged(QStringLiteral("Started listening for hotkey (keyCode: %1, modifiers: %2)").arg(keyCode).arg(symbols))};
}

// Stands in for the main queue: edge callbacks wait as posted events until this runs.
void runMainQueue()
{
    QCoreApplication::sendPostedEvents();
}

class HotkeyManagerFixture {
protected:
    // Changes only the hotkey fields of whatever settings the defaults already hold, then saves
    // them back where the manager loads them from.
    void saveHotkey(quint16 keyCode, quint64 modifiers)
    {
        AppSettings settings = AppSettings::load(defaults);
        settings.hotkeyKeyCode = keyCode;
        settings.hotkeyModifiers = modifiers;
        settings.save(defaults);
    }

    // A manager whose callbacks mark the log, listening for the saved hotkey.
    void startWith(quint16 keyCode, quint64 modifiers)
    {
        saveHotkey(keyCode, modifiers);
        manager = std::make_unique<HotkeyManager>(defaults, log, notifications, keyboard);
        manager->setOnKeyDown([this] { edge("onKeyDown"); });
        manager->setOnKeyUp([this] { edge("onKeyUp"); });
        manager->startListening();
        // Runs whatever the start posted before the log is cleared, so nothing from the start
        // leaks into a test's expectations.
        runMainQueue();
        log.clear();
    }

    // Also writes the callback's name into the log, so expected logs show where a callback ran
    // among the manager's own lines.
    void edge(const QString& name)
    {
        log.write(name);
        edges.append(name);
    }

    // Each event arrives on its own, with the main queue run after it as the event loop would.
    void type(const QList<KeyEvent>& events)
    {
        for (const KeyEvent& event : events) {
            keyboard.deliver(event);
            runMainQueue();
        }
    }

    FakeUserDefaults defaults;
    FakeSystemLog log;
    // A real notification center, so posting HotkeyChanged reaches the manager's observer
    // directly.
    NotificationCenter notifications;
    FakeKeyEventMonitor keyboard;
    std::unique_ptr<HotkeyManager> manager;
    // The callbacks run, in order.
    QStringList edges;
};

// A saved hotkey, the events typed after starting with it, and the full log they must produce.
struct PressCase {
    const char* name;
    quint16 keyCode;
    quint64 modifiers;
    QList<KeyEvent> events;
    QStringList expectedLog;
};

void PrintTo(const PressCase& press, std::ostream* out)
{
    *out << press.name;
}

class HotkeyPressTest : public HotkeyManagerFixture, public ::testing::TestWithParam<PressCase> {};

} // namespace

// The expected log includes the callbacks' own names through edge(), so one comparison checks the
// manager's lines, the edges and their order.
TEST_P(HotkeyPressTest, ReportsEachPressOnceWithItsLogLines)
{
    const PressCase& press = GetParam();
    startWith(press.keyCode, press.modifiers);
    type(press.events);
    EXPECT_EQ(log.lines(), press.expectedLog);
}

// For Fn, only changes of the Fn bit count, from any key code; a key up of code 63 also ends the
// press, after which the flags release reports nothing. For a key with modifiers, flag changes
// while up are silent, and key events of another code write nothing. A missing required modifier
// logs notHeld instead of an edge, and extra modifiers are allowed. Releasing a required one while
// down ends the press with no Hotkey UP line, and auto-repeated downs are logged without new
// edges.
INSTANTIATE_TEST_SUITE_P(
    Presses, HotkeyPressTest,
    ::testing::Values(
        PressCase{"FnWithOtherModifiersChangingMeanwhile",
                  63,
                  0,
                  {flags(shift), flags(shift | fn, 63), flags(fn), flags(fn | command, 55), flags(fn), flags(0, 63),
                   flags(shift)},
                  QStringList{tagged("Fn key DOWN detected!")} + downEdge() +
                      QStringList{tagged("Fn key UP detected!")} + upEdge()},
        PressCase{"FnSharesItsPressWithKeyEventsOfItsCode",
                  63,
                  0,
                  {flags(fn, 63), keyDown(63, fn), keyUp(63, 0), flags(0, 63)},
                  QStringList{tagged("Fn key DOWN detected!")} + downEdge() +
                      QStringList{keyEventLine(63, 10, fn), keyEventLine(63, 11, 0), hotkeyUp(63)} + upEdge()},
        PressCase{"FnIgnoresSpace", 63, 0, {keyDown(space, option), keyUp(space, option)}, {}},
        PressCase{"OptionSpace",
                  space,
                  option,
                  {flags(option, 58), keyDown(space, option), keyUp(space, option), flags(0, 58)},
                  QStringList{keyEventLine(space, 10, option), hotkeyDown(space)} + downEdge() +
                      QStringList{keyEventLine(space, 11, option), hotkeyUp(space)} + upEdge()},
        PressCase{"ControlSpace",
                  space,
                  control,
                  {flags(control, 59), keyDown(space, control), keyUp(space, control), flags(0, 59)},
                  QStringList{keyEventLine(space, 10, control), hotkeyDown(space)} + downEdge() +
                      QStringList{keyEventLine(space, 11, control), hotkeyUp(space)} + upEdge()},
        PressCase{"CommandSpace",
                  space,
                  command,
                  {flags(command, 55), keyDown(space, command), keyUp(space, command), flags(0, 55)},
                  QStringList{keyEventLine(space, 10, command), hotkeyDown(space)} + downEdge() +
                      QStringList{keyEventLine(space, 11, command), hotkeyUp(space)} + upEdge()},
        PressCase{"OptionSpaceWithoutOption",
                  space,
                  option,
                  {keyDown(space, 0), keyUp(space, 0)},
                  {keyEventLine(space, 10, 0), notHeld(), keyEventLine(space, 11, 0), notHeld()}},
        PressCase{"ControlSpaceWithOptionInstead",
                  space,
                  control,
                  {keyDown(space, option), keyUp(space, option)},
                  {keyEventLine(space, 10, option), notHeld(), keyEventLine(space, 11, option), notHeld()}},
        PressCase{"CommandSpaceWithoutCommand",
                  space,
                  command,
                  {keyDown(space, shift), keyUp(space, shift)},
                  {keyEventLine(space, 10, shift), notHeld(), keyEventLine(space, 11, shift), notHeld()}},
        PressCase{"ExtraModifiersHeld",
                  space,
                  option,
                  {keyDown(space, option | command | shift), keyUp(space, option | command | shift)},
                  QStringList{keyEventLine(space, 10, option | command | shift), hotkeyDown(space)} + downEdge() +
                      QStringList{keyEventLine(space, 11, option | command | shift), hotkeyUp(space)} + upEdge()},
        PressCase{"ModifierReleasedBeforeSpace",
                  space,
                  option,
                  {keyDown(space, option), flags(0, 58), keyUp(space, 0)},
                  QStringList{keyEventLine(space, 10, option), hotkeyDown(space)} + downEdge() + upEdge() +
                      QStringList{keyEventLine(space, 11, 0), notHeld()}},
        PressCase{"OtherModifierReleasedWhileHeld",
                  space,
                  option,
                  {keyDown(space, option | shift), flags(option, 56), keyUp(space, option)},
                  QStringList{keyEventLine(space, 10, option | shift), hotkeyDown(space)} + downEdge() +
                      QStringList{keyEventLine(space, 11, option), hotkeyUp(space)} + upEdge()},
        PressCase{"AutoRepeat",
                  space,
                  control,
                  {keyDown(space, control), keyDown(space, control), keyDown(space, control), keyUp(space, control)},
                  QStringList{keyEventLine(space, 10, control), hotkeyDown(space)} + downEdge() +
                      QStringList{keyEventLine(space, 10, control), keyEventLine(space, 10, control),
                                  keyEventLine(space, 11, control), hotkeyUp(space)} +
                      upEdge()},
        PressCase{"KeyUpWhileUp", space, command, {keyUp(space, command)}, {keyEventLine(space, 11, command)}},
        PressCase{"OtherKeysIgnored", space, option, {keyDown(0, option), keyUp(0, option), flags(0, 58)}, {}}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

namespace {

// A hotkey (keyCode, modifiers), whether it is held before the event, one event, and the edge and
// log lines the static decision must return.
struct DecisionCase {
    const char* name;
    quint32 keyCode;
    quint64 modifiers;
    bool isKeyDown;
    KeyEvent event;
    HotkeyManager::Decision expected;
};

void PrintTo(const DecisionCase& decision, std::ostream* out)
{
    *out << decision.name;
}

class HotkeyDecisionTest : public ::testing::TestWithParam<DecisionCase> {};

// Sends flag changes to flagsChangedDecision, which gets only the event's modifier flags, and
// every other type to keyEventDecision with its code, type and flags; no manager is built.
HotkeyManager::Decision decide(const DecisionCase& c)
{
    if (c.event.type == KeyEvent::FlagsChanged)
        return HotkeyManager::flagsChangedDecision(c.keyCode, c.modifiers, c.isKeyDown, c.event.modifierFlags);
    return HotkeyManager::keyEventDecision(c.keyCode, c.modifiers, c.isKeyDown, c.event.keyCode, c.event.type,
                                           c.event.modifierFlags);
}

using Edge = HotkeyManager::Edge;

} // namespace

TEST_P(HotkeyDecisionTest, DecidesOneEvent)
{
    EXPECT_EQ(decide(GetParam()), GetParam().expected);
}

// Releasing a required modifier while down gives an Up edge with no lines. Still holding it, or
// having required none, gives nothing. A repeated key down while down, and a key up without the
// modifier while down, give no edge and only their lines, so the press stays held.
INSTANTIATE_TEST_SUITE_P(
    Decisions, HotkeyDecisionTest,
    ::testing::Values(
        DecisionCase{"FnBitSetWhileUp", 63, 0, false, flags(fn), {Edge::Down, {tagged("Fn key DOWN detected!")}}},
        DecisionCase{"FnBitSetWhileDown", 63, 0, true, flags(fn | shift), {}},
        DecisionCase{"FnBitClearWhileDown", 63, 0, true, flags(shift), {Edge::Up, {tagged("Fn key UP detected!")}}},
        DecisionCase{"FnBitClearWhileUp", 63, 0, false, flags(0), {}},
        // With Fn as the hotkey, modifiers stored beside it do not matter.
        DecisionCase{
            "FnWithStoredModifiers", 63, option, false, flags(fn), {Edge::Down, {tagged("Fn key DOWN detected!")}}},
        DecisionCase{"RequiredModifierReleasedWhileDown", space, option, true, flags(command), {Edge::Up, {}}},
        DecisionCase{"RequiredModifierReleasedWhileUp", space, option, false, flags(0), {}},
        DecisionCase{"RequiredModifierStillHeld", space, option, true, flags(option | command), {}},
        DecisionCase{"SpaceWithoutModifiersRequired",
                     space,
                     0,
                     false,
                     keyDown(space, 0),
                     {Edge::Down, {keyEventLine(space, 10, 0), hotkeyDown(space)}}},
        DecisionCase{"FlagsOfNoHotkeyWithoutModifiers", space, 0, true, flags(0), {}},
        // The 16-bit key code of an event is widened, never cut: 49 + 65536 is not Space.
        DecisionCase{"KeyCodeComparedWidened", 65585, 0, false, keyDown(space, 0), {}},
        DecisionCase{"KeyDownWhileDown",
                     space,
                     command,
                     true,
                     keyDown(space, command),
                     {Edge::None, {keyEventLine(space, 10, command)}}},
        DecisionCase{"KeyUpWithoutModifierWhileDown",
                     space,
                     command,
                     true,
                     keyUp(space, 0),
                     {Edge::None, {keyEventLine(space, 11, 0), notHeld()}}}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

namespace {

class HotkeyManagerTest : public HotkeyManagerFixture, public ::testing::Test {};

} // namespace

// With nothing saved, the manager starts on Fn (63) with no modifiers. Building it installs
// nothing and writes nothing; starting installs four monitors and stopping removes them all.
TEST_F(HotkeyManagerTest, StartsWithFnAndInstallsItsMonitorsWhenAskedOnly)
{
    manager = std::make_unique<HotkeyManager>(defaults, log, notifications, keyboard);
    EXPECT_EQ(manager->keyCode(), 63u);
    EXPECT_EQ(manager->modifiers(), 0u);
    EXPECT_TRUE(keyboard.monitors.isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());

    manager->startListening();
    EXPECT_EQ(log.lines(), startLines(63, ""));
    // The exact text shows that an empty symbol list ends the line right after "modifiers: ".
    EXPECT_EQ(log.lines().last(), "[HotkeyManager] Started listening for hotkey (keyCode: 63, modifiers: )");
    EXPECT_EQ(keyboard.monitors.size(), 4u);

    manager->stopListening();
    EXPECT_EQ(log.lines().last(), tagged("Stopped listening"));
    EXPECT_TRUE(keyboard.monitors.isEmpty());
}

TEST_F(HotkeyManagerTest, ListensForTheSavedHotkeyFromTheFirstStart)
{
    startWith(space, option);
    EXPECT_EQ(manager->keyCode(), quint32(space));
    EXPECT_EQ(manager->modifiers(), option);

    // With Space+Option saved before the first start, an Fn press writes nothing at all.
    type({flags(fn, 63), flags(0, 63)});
    EXPECT_TRUE(log.lines().isEmpty());

    type({keyDown(space, option), keyUp(space, option)});
    EXPECT_EQ(edges, QStringList({"onKeyDown", "onKeyUp"}));
}

TEST_F(HotkeyManagerTest, StartLineShowsTheSavedModifierSymbols)
{
    saveHotkey(space, option);
    manager = std::make_unique<HotkeyManager>(defaults, log, notifications, keyboard);
    manager->startListening();
    EXPECT_EQ(log.lines().last(), tagged("Started listening for hotkey (keyCode: 49, modifiers: ⌥)"));
}

TEST_F(HotkeyManagerTest, RefusedMonitorsAreStillLoggedAsInstalledAndSeeNothing)
{
    // While monitors are refused, a stop and a restart still log the stop line and all six start
    // lines.
    keyboard.refuseMonitors = true;
    startWith(63, 0);
    manager->stopListening();
    manager->startListening();
    EXPECT_EQ(log.lines(), QStringList{tagged("Stopped listening")} + startLines(63, ""));

    keyboard.refuseMonitors = false;
    type({flags(fn, 63)});
    // Allowing monitors again does not revive the refused ones: the log keeps its 7 lines (one
    // stop line plus six start lines), and the Fn press adds none.
    EXPECT_EQ(log.lines().size(), 7);
}

TEST_F(HotkeyManagerTest, EdgesRunLaterOnTheMainThreadInTheirOrder)
{
    startWith(63, 0);
    // Both events are decided at delivery, but neither callback runs until the main queue runs,
    // and then they run in delivery order.
    keyboard.deliver(flags(fn, 63));
    keyboard.deliver(flags(0, 63));
    EXPECT_EQ(edges, QStringList());

    runMainQueue();
    EXPECT_EQ(edges, QStringList({"onKeyDown", "onKeyUp"}));
}

TEST_F(HotkeyManagerTest, MissingCallbacksAreLoggedAsNil)
{
    startWith(63, 0);
    // With empty callbacks, the queued work logs them as nil and still writes its executed line.
    manager->setOnKeyDown({});
    manager->setOnKeyUp({});
    type({flags(fn, 63), flags(0, 63)});
    EXPECT_EQ(log.lines(),
              QStringList({tagged("Fn key DOWN detected!"), tagged("triggerKeyDown: calling onKeyDown callback"),
                           tagged("triggerKeyDown: in main queue, onKeyDown is nil"),
                           tagged("triggerKeyDown: callback executed"), tagged("Fn key UP detected!"),
                           tagged("triggerKeyUp: calling onKeyUp callback"),
                           tagged("triggerKeyUp: in main queue, onKeyUp is nil"),
                           tagged("triggerKeyUp: callback executed")}));
}

TEST_F(HotkeyManagerTest, TheCallbackReadAtRunTimeIsCalled)
{
    startWith(63, 0);
    keyboard.deliver(flags(fn, 63));
    // The callback is replaced after the edge is queued but before the queue runs; the replacement
    // is the one called, so the queued work reads the callback when it runs.
    manager->setOnKeyDown([this] { edge("replacement"); });
    runMainQueue();
    EXPECT_EQ(edges, QStringList({"replacement"}));
}

TEST_F(HotkeyManagerTest, StopWhileHeldReportsTheReleaseAndTheNextPressIsFresh)
{
    startWith(63, 0);
    type({flags(fn, 63)});
    log.clear();
    edges.clear();

    // Stopping while Fn is held queues the release: its first line comes before Stopped listening,
    // and onKeyUp runs only on the next queue run.
    manager->stopListening();
    EXPECT_EQ(log.lines(),
              QStringList({tagged("triggerKeyUp: calling onKeyUp callback"), tagged("Stopped listening")}));
    runMainQueue();
    EXPECT_EQ(edges, QStringList({"onKeyUp"}));

    manager->startListening();
    log.clear();
    // Fn with Shift after the restart is a fresh Down, which shows that the stop cleared the held
    // state.
    type({flags(fn | shift, 63), flags(0, 63)});
    EXPECT_EQ(log.lines(), QStringList{tagged("Fn key DOWN detected!")} + downEdge() +
                               QStringList{tagged("Fn key UP detected!")} + upEdge());
}

TEST_F(HotkeyManagerTest, NoEventReachesItAfterStop)
{
    startWith(space, command);
    manager->stopListening();
    log.clear();
    // After a stop no monitor passes events on, so even a matching press writes nothing.
    type({keyDown(space, command), keyUp(space, command)});
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(HotkeyManagerTest, StartingTwiceKeepsOneSetOfMonitors)
{
    startWith(63, 0);
    // A second start keeps four monitors, not eight, and a press gives one onKeyDown rather than
    // one per set of monitors.
    manager->startListening();
    EXPECT_EQ(keyboard.monitors.size(), 4u);
    type({flags(fn, 63)});
    EXPECT_EQ(edges, QStringList({"onKeyDown"}));

    manager->stopListening();
    EXPECT_TRUE(keyboard.monitors.isEmpty());
}

namespace {

// A change of hotkey from one preset to another.
struct SwitchCase {
    HotkeyPreset from;
    HotkeyPreset to;
};

// Prints both preset names, so a failing case reads as "from to to".
void PrintTo(const SwitchCase& change, std::ostream* out)
{
    *out << change.from.name.toStdString() << " to " << change.to.name.toStdString();
}

class HotkeyChangedTest : public HotkeyManagerFixture, public ::testing::TestWithParam<SwitchCase> {};

// A press of a preset's keys, modifiers down first and up last.
QList<KeyEvent> pressOf(const HotkeyPreset& preset)
{
    // For key code 63 the press is an Fn flag set and cleared. For any other preset it is the
    // modifiers set on code 58, a Space down and up, and the modifiers cleared.
    if (preset.keyCode == 63)
        return {flags(fn, 63), flags(0, 63)};
    return {flags(preset.modifiers, 58), keyDown(space, preset.modifiers), keyUp(space, preset.modifiers),
            flags(0, 58)};
}

} // namespace

TEST_P(HotkeyChangedTest, ReloadsTheSavedHotkeyAndListensForItAlone)
{
    const auto& [from, to] = GetParam();
    startWith(from.keyCode, from.modifiers);

    // Saving alone does not change the manager. The HotkeyChanged post makes it reload, log the
    // new hotkey, stop and start again, all before post returns, since the log is checked without
    // running the queue.
    saveHotkey(to.keyCode, to.modifiers);
    notifications.post("HotkeyChanged");
    const QString symbols = HotkeyManager::modifierSymbols(to.modifiers);
    EXPECT_EQ(log.lines(),
              QStringList(
                  {tagged(QStringLiteral("Hotkey changed to keyCode: %1, modifiers: %2").arg(to.keyCode).arg(symbols)),
                   tagged("Stopped listening")}) +
                  startLines(to.keyCode, symbols));
    EXPECT_EQ(keyboard.monitors.size(), 4u);

    log.clear();
    edges.clear();
    // The old hotkey's press must give no edges, and the new one a full down and up pair.
    type(pressOf(from));
    EXPECT_EQ(edges, QStringList());
    type(pressOf(to));
    EXPECT_EQ(edges, QStringList({"onKeyDown", "onKeyUp"}));
}

// Each preset moves to the next and the last back to the first, so presets() must hold at least
// four entries, and each is both left and taken.
INSTANTIATE_TEST_SUITE_P(Presets, HotkeyChangedTest,
                         ::testing::Values(SwitchCase{HotkeyPreset::presets()[0], HotkeyPreset::presets()[1]},
                                           SwitchCase{HotkeyPreset::presets()[1], HotkeyPreset::presets()[2]},
                                           SwitchCase{HotkeyPreset::presets()[2], HotkeyPreset::presets()[3]},
                                           SwitchCase{HotkeyPreset::presets()[3], HotkeyPreset::presets()[0]}));

TEST_F(HotkeyManagerTest, HotkeyChangedWithAnUnreadableRecordAppliesFn)
{
    startWith(space, option);
    // Replacing the stored settings with unreadable bytes makes the change fall back to Fn with no
    // modifiers.
    defaults.values.insert("appSettings", QByteArray("{not json"));
    notifications.post("HotkeyChanged");
    EXPECT_EQ(log.lines().first(), tagged("Hotkey changed to keyCode: 63, modifiers: "));
    EXPECT_EQ(manager->keyCode(), 63u);
    EXPECT_EQ(manager->modifiers(), 0u);
}

TEST_F(HotkeyManagerTest, HotkeyChangedWhileHeldEndsThePress)
{
    startWith(space, option);
    type({keyDown(space, option)});
    saveHotkey(space, control);
    // The hotkey changes while Space+Option is held. The restart ends the press with an onKeyUp,
    // and a Space+Control down then starts a fresh press.
    notifications.post("HotkeyChanged");
    runMainQueue();
    EXPECT_EQ(edges, QStringList({"onKeyDown", "onKeyUp"}));

    edges.clear();
    type({keyDown(space, control)});
    EXPECT_EQ(edges, QStringList({"onKeyDown"}));
}

TEST_F(HotkeyManagerTest, UpdateHotkeyBeforeTheFirstStartIsKept)
{
    saveHotkey(space, command);
    manager = std::make_unique<HotkeyManager>(defaults, log, notifications, keyboard);
    // updateHotkey before any start sets Control over the saved Command, and a later stop and
    // start keep Control rather than reloading the saved hotkey.
    manager->updateHotkey(space, control);
    manager->stopListening();
    manager->startListening();
    EXPECT_EQ(manager->modifiers(), control);
}

TEST_F(HotkeyManagerTest, DestructionRemovesMonitorsObserverAndPendingEdges)
{
    startWith(63, 0);
    // This press is delivered but its edge has not run when the manager is destroyed. Destruction
    // removes the monitors, logs the stop, and drops both the queued edge and the HotkeyChanged
    // observer, so neither the queue run nor the post writes anything.
    keyboard.deliver(flags(fn, 63));
    manager.reset();
    EXPECT_TRUE(keyboard.monitors.isEmpty());
    EXPECT_EQ(log.lines().last(), tagged("Stopped listening"));

    log.clear();
    runMainQueue();
    notifications.post("HotkeyChanged");
    EXPECT_TRUE(log.lines().isEmpty());
}

namespace {

// Pairs of modifier flags and the symbols modifierSymbols must give for them.
class ModifierSymbolsTest : public ::testing::TestWithParam<std::pair<quint64, QString>> {};

} // namespace

TEST_P(ModifierSymbolsTest, ListsControlOptionShiftCommandInOrder)
{
    EXPECT_EQ(HotkeyManager::modifierSymbols(GetParam().first), GetParam().second);
}

// Symbols come in the order Control, Option, Shift, Command, whatever the flag order. Fn and a bit
// outside the four add nothing, and no flags give an empty string.
INSTANTIATE_TEST_SUITE_P(Sets, ModifierSymbolsTest,
                         ::testing::Values(std::pair<quint64, QString>{0, ""}, std::pair<quint64, QString>{fn, ""},
                                           std::pair<quint64, QString>{command | shift, "⇧⌘"},
                                           std::pair<quint64, QString>{fn | command | shift | option | control, "⌃⌥⇧⌘"},
                                           std::pair<quint64, QString>{control | 0x10000, "⌃"}));
