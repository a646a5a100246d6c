/*
 * Drives HotkeyManager with real key events on the X server: TestKeyboard types keys,
 * XInput2KeyEventMonitor delivers them, and the tests compare the down and up edges the manager
 * reports, and its log lines, with what was typed. Most tests first move focus to xev's window, so
 * the keys go to another program's window. settle() closes each step by typing one more Shift and
 * waiting until the sentinel monitor sees its release and the Qt event loop has run its queued
 * calls. The paste tests add XTestKeyEventSynthesizer and the real clipboard to paste while the
 * hotkey is held.
 */
#include "FakeAccessibility.h"
#include "FakeSystemLog.h"
#include "FakeUserDefaults.h"
#include "QtPrinters.h"
#include "ReadyDeadline.h"
#include "core/AppSettings.h"
#include "core/HotkeyPreset.h"
#include "core/NotificationCenter.h"
#include "core/TextInsertionService.h"
#include "platform/QtOneShotTimers.h"
#include "platform/linux/QClipboardPasteboard.h"
#include "platform/linux/SyntheticKeyEvents.h"
#include "platform/linux/XInput2KeyEventMonitor.h"
#include "platform/linux/XTestKeyEventSynthesizer.h"
#include "shell/HotkeyManager.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Xlib defines macros (Status, Bool) that Qt's headers must not see.
// clang-format off
#include "X11TestKeyboard.h"
#include <X11/keysym.h>
// clang-format on

#include <functional>
#include <memory>
#include <vector>

namespace {

// Every wait below uses this one limit: xev's output, the sentinel, queued calls and window
// activation.
constexpr int timeoutMs = readyDeadlineMs;

// A window of another program (xev), holding the keyboard focus while the test types.
class FocusTarget {
public:
    FocusTarget()
    {
        m_process.start(QStringLiteral("xev"), {QStringLiteral("-name"), QStringLiteral("sondrel-focus-target")});
        const QRegularExpression outer(QStringLiteral("Outer window is 0x([0-9a-fA-F]+)"));
        QByteArray output;
        // Output is gathered across reads because the "Outer window" line may arrive split; if xev
        // prints nothing within timeoutMs, window stays None, and focusElsewhere reports that.
        while (m_process.waitForReadyRead(timeoutMs)) {
            output += m_process.readAllStandardOutput();
            const QRegularExpressionMatch match = outer.match(QString::fromLatin1(output));
            if (match.hasMatch()) {
                window = match.captured(1).toULong(nullptr, 16);
                break;
            }
        }
    }
    ~FocusTarget()
    {
        // xev runs until killed; waiting for it to finish ends the process before QProcess is
        // destroyed.
        m_process.kill();
        m_process.waitForFinished();
    }
    FocusTarget(const FocusTarget&) = delete;
    FocusTarget& operator=(const FocusTarget&) = delete;

    Window window = None;

private:
    QProcess m_process;
};

// Builds the exact line HotkeyManager logs for each key event, so tests compare lines literally;
// the key code in it is fixed at 49.
QString keyEventLine(quint32 type, quint64 modifiers)
{
    return QStringLiteral("[HotkeyManager] Key event: keyCode=49, type=%1, modifiers=%2").arg(type).arg(modifiers);
}

struct PresetKeys {
    const char* testName;
    HotkeyPreset preset;
    std::vector<KeySym> keys;
    // The window manager binds Alt+Space to its window menu, which would then hold the keyboard.
    bool boundByWindowManager = false;
};

// Each entry pairs the preset at one index of presets() with the X keysyms tapped to produce it.
const PresetKeys fnKeys{"Fn", HotkeyPreset::presets()[0], {XK_Control_R}};
const PresetKeys optionSpaceKeys{"OptionSpace", HotkeyPreset::presets()[1], {XK_Alt_L, XK_space}, true};
const PresetKeys controlSpaceKeys{"ControlSpace", HotkeyPreset::presets()[2], {XK_Control_L, XK_space}};
const PresetKeys commandSpaceKeys{"CommandSpace", HotkeyPreset::presets()[3], {XK_Super_L, XK_space}};

void PrintTo(const PresetKeys& keys, std::ostream* out)
{
    *out << keys.preset.name.toStdString();
}

class HotkeyOverX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp aborts the test, so every body may assume XInput2, an open keyboard
        // and an installed sentinel.
        ASSERT_TRUE(monitor.hasListenAccess()) << "the X server offers no XInput2 2.2";
        ASSERT_TRUE(keyboard.isOpen());
        sentinel = addSentinel();
        ASSERT_TRUE(sentinel);
    }

    // Left Shift going up marks the end of what the test typed before it.
    std::optional<KeyEventMonitor::Token> addSentinel()
    {
        return monitor.addGlobalMonitor(KeyEvent::maskOf(KeyEvent::FlagsChanged), [this](const KeyEvent& event) {
            // Only a FlagsChanged event for key code 56 with the shift bit clear counts, so the
            // press that comes before it is ignored.
            if (event.keyCode == 56 && !(event.modifierFlags & KeyEvent::shiftFlag))
                ++sentinelsSeen;
        });
    }

    void TearDown() override
    {
        // The manager is destroyed before the sentinel's monitor is removed; sentinel is empty if
        // SetUp failed before adding it.
        manager.reset();
        if (sentinel)
            monitor.removeMonitor(*sentinel);
    }

    void saveHotkey(const HotkeyPreset& preset)
    {
        AppSettings settings;
        settings.hotkeyKeyCode = preset.keyCode;
        settings.hotkeyModifiers = preset.modifiers;
        // Stores the preset in the shared defaults; after a change, the test posts HotkeyChanged
        // so that the running manager reads it again.
        settings.save(defaults);
    }

    void listenFor(const HotkeyPreset& preset)
    {
        saveHotkey(preset);
        // Each call builds a new manager, and assigning to the unique_ptr destroys the previous
        // one.
        manager = std::make_unique<HotkeyManager>(defaults, log, notifications, monitor);
        manager->setOnKeyDown([this] { edges.append("down"); });
        manager->setOnKeyUp([this] { edges.append("up"); });
        manager->startListening();
    }

    void focusElsewhere()
    {
        ASSERT_NE(target.window, Window(None)) << "xev did not start";
        ASSERT_TRUE(keyboard.focusOn(target.window)) << "xev's window did not get the focus";
    }

    void press(const PresetKeys& keys)
    {
        if (keys.boundByWindowManager) {
            // The grab lasts only for the tap, so any other typing goes to the focused window as
            // usual.
            ASSERT_TRUE(keyboard.grab());
        }
        keyboard.tap(keys.keys);
        if (keys.boundByWindowManager)
            keyboard.ungrab();
    }

    // Waits until every key typed so far has been handled and every edge it queued has run.
    void settle()
    {
        // Expects one sentinel more than already seen, so the wait ends at this Shift's release
        // and not at an earlier one.
        const int expected = sentinelsSeen + 1;
        keyboard.tap({XK_Shift_L});
        ASSERT_TRUE(QTest::qWaitFor([&] { return sentinelsSeen == expected; }, timeoutMs));
        bool drained = false;
        // A queued call runs after everything already queued, so when it runs, the edges queued by
        // the handled events have run too.
        QMetaObject::invokeMethod(
            qApp, [&] { drained = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([&] { return drained; }, timeoutMs));
    }

    SyntheticKeyEvents ownEvents;
    // The monitor and, in the paste tests, the XTest synthesizer share ownEvents; the paste test
    // checks that keys the program synthesizes end no press.
    XInput2KeyEventMonitor monitor{ownEvents};
    TestKeyboard keyboard;
    FocusTarget target;
    FakeUserDefaults defaults;
    FakeSystemLog log;
    NotificationCenter notifications;
    std::unique_ptr<HotkeyManager> manager;
    std::optional<KeyEventMonitor::Token> sentinel;
    int sentinelsSeen = 0;
    QStringList edges;
};

class HotkeyPresetOverX11Test : public HotkeyOverX11Test, public ::testing::WithParamInterface<PresetKeys> {};

// The X11 synthesizer, with a moment for the test while the paste key is down.
class PasteKeys final : public KeyEventSynthesizer {
public:
    explicit PasteKeys(KeyEventSynthesizer& keys) : m_keys(keys) {}

    bool isAvailable() const override { return m_keys.isAvailable(); }
    bool postPasteKey(bool keyDown) override
    {
        // The key is posted before whileDown runs, and only on the key-down call, so the test acts
        // while the paste key is down.
        const bool posted = m_keys.postPasteKey(keyDown);
        if (keyDown && whileDown)
            whileDown();
        return posted;
    }
    bool postCharacterKey(const QString& character, bool keyDown) override
    {
        return m_keys.postCharacterKey(character, keyDown);
    }

    std::function<void()> whileDown;

private:
    KeyEventSynthesizer& m_keys;
};

struct PasteCase {
    const char* name;
    PresetKeys hotkey;
    // The user lets go of the hotkey's modifier while the paste key is down.
    bool letGoDuringPaste;
};

// A dictation pasted while the hotkey is held for the next one, as the dictation's own text
// insertion does it, through the real clipboard and XTest.
class PasteWhileHeldOverX11Test : public HotkeyOverX11Test, public ::testing::WithParamInterface<PasteCase> {
protected:
    // Blocks on the insertion coroutine with QCoro::waitFor, which runs an event loop, so X events
    // keep arriving during the paste.
    void paste(const QString& text) { QCoro::waitFor(service.insertText(text)); }

    XTestKeyEventSynthesizer synthesizer{ownEvents};
    PasteKeys keys{synthesizer};
    QClipboardPasteboard pasteboard;
    FakeAccessibility accessibility;
    QtOneShotTimers timers;
    TextInsertionService service{pasteboard, keys, accessibility, timers};
};

} // namespace

TEST_P(HotkeyPresetOverX11Test, EachPressGivesOneKeyDownAndOneKeyUpWhileAnotherWindowHasTheFocus)
{
    const PresetKeys& keys = GetParam();
    listenFor(keys.preset);
    focusElsewhere();

    press(keys);
    press(keys);
    settle();
    EXPECT_EQ(keyboard.focus(), target.window);
    EXPECT_EQ(edges, QStringList({"down", "up", "down", "up"}));

    // Each X key arrives once, in the stored units: the preset's key code and exactly its modifier bit.
    if (keys.preset.keyCode == KeyEvent::spaceKeyCode) {
        const QString down = keyEventLine(KeyEvent::KeyDown, keys.preset.modifiers);
        const QString up = keyEventLine(KeyEvent::KeyUp, keys.preset.modifiers);
        // Two presses give down, up, down, up; a repeated or doubled event would add a line.
        EXPECT_EQ(log.lines().filter("Key event"), QStringList({down, up, down, up}));
    } else {
        EXPECT_EQ(log.lines().count("[HotkeyManager] Fn key DOWN detected!"), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, HotkeyPresetOverX11Test,
                         ::testing::Values(fnKeys, optionSpaceKeys, controlSpaceKeys, commandSpaceKeys),
                         [](const ::testing::TestParamInfo<PresetKeys>& info) { return info.param.testName; });

TEST_F(HotkeyOverX11Test, AltSpaceDoesNothingAfterSwitchingToControlSpace)
{
    listenFor(optionSpaceKeys.preset);
    focusElsewhere();
    press(optionSpaceKeys);
    settle();
    ASSERT_EQ(edges, QStringList({"down", "up"}));

    saveHotkey(controlSpaceKeys.preset);
    // Posting HotkeyChanged after saving makes the manager take Control+Space: the next two
    // presses show the old hotkey ignored and the new one heard.
    notifications.post("HotkeyChanged");
    edges.clear();
    press(optionSpaceKeys);
    settle();
    EXPECT_EQ(edges, QStringList());

    press(controlSpaceKeys);
    settle();
    EXPECT_EQ(edges, QStringList({"down", "up"}));
}

TEST_F(HotkeyOverX11Test, NoEventArrivesAfterStopListening)
{
    listenFor(fnKeys.preset);
    focusElsewhere();
    manager->stopListening();
    // Counted after stopping, so any line that stopListening itself writes is not held against it.
    const qsizetype linesAtStop = log.lines().size();

    press(fnKeys);
    // Both the Fn key and a Space preset are typed, so neither kind of event may reach the
    // manager.
    press(controlSpaceKeys);
    settle();
    EXPECT_EQ(edges, QStringList());
    EXPECT_EQ(log.lines().size(), linesAtStop);
}

TEST_F(HotkeyOverX11Test, ALongHoldIsStillOnePress)
{
    listenFor(controlSpaceKeys.preset);
    focusElsewhere();
    keyboard.press(XK_Control_L);
    keyboard.press(XK_space);
    // Longer than the server's auto-repeat delay.
    QTest::qWait(1200);
    keyboard.release(XK_space);
    keyboard.release(XK_Control_L);
    settle();
    // Auto-repeat would send extra space key-downs; the manager must still report a single down
    // and up.
    EXPECT_EQ(edges, QStringList({"down", "up"}));
}

TEST_F(HotkeyOverX11Test, AModifierHeldBeforeListeningStartsCounts)
{
    focusElsewhere();
    // Nothing listens while Control goes down: only the keyboard's state can tell it is held.
    monitor.removeMonitor(*sentinel);
    keyboard.press(XK_Control_L);
    listenFor(controlSpaceKeys.preset);
    sentinel = addSentinel();
    keyboard.press(XK_space);
    keyboard.release(XK_space);
    keyboard.release(XK_Control_L);
    settle();
    EXPECT_EQ(edges, QStringList({"down", "up"}));
}

TEST_F(HotkeyOverX11Test, KeysTypedIntoThisProgramsOwnWindowAreReportedOnce)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    // This time the focus stays in this program's own window instead of xev's.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, timeoutMs));
    listenFor(controlSpaceKeys.preset);

    press(controlSpaceKeys);
    settle();
    EXPECT_TRUE(window.isActiveWindow());
    EXPECT_EQ(edges, QStringList({"down", "up"}));
    // One down line and one up line with exactly the control flag: events the window also receives
    // must not be reported twice.
    EXPECT_EQ(log.lines().filter("Key event"), QStringList({keyEventLine(KeyEvent::KeyDown, KeyEvent::controlFlag),
                                                            keyEventLine(KeyEvent::KeyUp, KeyEvent::controlFlag)}));
}

TEST_F(HotkeyOverX11Test, EventsQueuedBeforeTheLastMonitorGoesReachNoLaterMonitor)
{
    // Removing the sentinel leaves `first` as the only monitor, so removing it leaves none.
    monitor.removeMonitor(*sentinel);
    int seenByFirst = 0;
    const auto first =
        monitor.addGlobalMonitor(KeyEvent::maskOf(KeyEvent::FlagsChanged), [&](const KeyEvent&) { ++seenByFirst; });
    ASSERT_TRUE(first);
    // Typed while the event loop does not run: the events wait on the connection.
    keyboard.tap({XK_Control_R});
    monitor.removeMonitor(*first);

    std::vector<KeyEvent> seenByLater;
    const auto later = monitor.addGlobalMonitor(KeyEvent::maskOf(KeyEvent::FlagsChanged),
                                                [&](const KeyEvent& event) { seenByLater.push_back(event); });
    ASSERT_TRUE(later);
    sentinel = later;
    keyboard.tap({XK_Shift_L});
    const KeyEvent shiftUp{KeyEvent::FlagsChanged, 56, 0};
    // Waits for the Shift release, which arrives after the queued Control events on the
    // connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seenByLater.empty() && seenByLater.back() == shiftUp; }, timeoutMs));
    // The Control tap must reach neither monitor: the first was removed before the loop ran, and
    // the later one is expected to see only its own Shift press and release.
    EXPECT_EQ(seenByFirst, 0);
    EXPECT_EQ(seenByLater, (std::vector<KeyEvent>{{KeyEvent::FlagsChanged, 56, KeyEvent::shiftFlag}, shiftUp}));
}

TEST_P(PasteWhileHeldOverX11Test, OurOwnKeysEndNoPressAndLeaveOnlyWhatTheUserHoldsDown)
{
    const PasteCase& paste = GetParam();
    const KeySym modifier = paste.hotkey.keys.front();
    ASSERT_TRUE(synthesizer.isAvailable()) << "the X server offers no XTest";
    listenFor(paste.hotkey.preset);
    focusElsewhere();
    // The grab is held for the whole case, so the window manager cannot take Alt+Space while the
    // hotkey is held.
    ASSERT_TRUE(keyboard.grab());
    keyboard.press(modifier);
    keyboard.press(XK_space);
    settle();
    ASSERT_EQ(edges, QStringList({"down"}));

    if (paste.letGoDuringPaste)
        keys.whileDown = [&] {
            keyboard.release(modifier);
        };
    this->paste(QStringLiteral("dictated"));
    settle();
    // Taken before the test releases its own keys, to tell what the paste did apart from what the
    // release does.
    const QStringList edgesAfterPaste = edges;
    const bool modifierDown = keyboard.isDown(modifier);
    keyboard.release(XK_space);
    if (!paste.letGoDuringPaste)
        keyboard.release(modifier);
    keyboard.ungrab();
    settle();

    if (paste.letGoDuringPaste) {
        EXPECT_FALSE(modifierDown) << "the paste pressed again a modifier the user had let go of";
        EXPECT_EQ(edgesAfterPaste, QStringList({"down", "up"})) << "letting go of the modifier did not end the press";
    } else {
        EXPECT_TRUE(modifierDown) << "the modifier the user holds is no longer down after the paste";
        EXPECT_EQ(edgesAfterPaste, QStringList({"down"})) << "the paste's own keys ended the press";
    }
    // Either way, once all keys are up, the whole run is exactly one press.
    EXPECT_EQ(edges, QStringList({"down", "up"}));
}

INSTANTIATE_TEST_SUITE_P(Hotkeys, PasteWhileHeldOverX11Test,
                         ::testing::Values(PasteCase{"OptionSpaceHeld", optionSpaceKeys, false},
                                           PasteCase{"OptionLetGo", optionSpaceKeys, true},
                                           PasteCase{"CommandSpaceHeld", commandSpaceKeys, false},
                                           PasteCase{"CommandLetGo", commandSpaceKeys, true}),
                         [](const auto& info) { return std::string(info.param.name); });
