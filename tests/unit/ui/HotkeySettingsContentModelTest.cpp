/*
 * Tests HotkeySettingsContentModel over SettingsFixture's AppState, defaults store and
 * notification center. The page shows the stored hotkey by matching its key code and modifiers
 * against the four HotkeyPreset entries, and marks the matching preset active in
 * HotkeyPresetListModel. choosePreset saves the record and posts hotkeyChanged, and a live
 * HotkeyManager on a fake keyboard switches to the new key within that post. The page also lists
 * scene shortcuts for at most five scenes, following appState's scene list.
 */
#include "ui/settings/HotkeySettingsContentModel.h"

#include "FakeKeyEventMonitor.h"
#include "SettingsFixture.h"
#include "core/HotkeyPreset.h"
#include "shell/HotkeyManager.h"

#include <QSignalSpy>

#include <memory>

namespace {

// Short names for the KeyEvent flags and key codes that the cases and simulated key presses use.
constexpr quint64 option = KeyEvent::optionFlag;
constexpr quint64 control = KeyEvent::controlFlag;
constexpr quint64 command = KeyEvent::commandFlag;
constexpr quint64 shift = KeyEvent::shiftFlag;
constexpr quint16 space = KeyEvent::spaceKeyCode;
constexpr quint16 fn = KeyEvent::functionKeyCode;

// Reads each preset's label, or only those whose IsActiveRole is true when activeOnly is set.
QStringList presetLabels(HotkeyPresetListModel& presets, bool activeOnly)
{
    QStringList labels;
    for (int row = 0; row < presets.rowCount(); ++row) {
        const QModelIndex index = presets.index(row);
        if (!activeOnly || presets.data(index, HotkeyPresetListModel::IsActiveRole).toBool())
            labels.append(presets.data(index, HotkeyPresetListModel::LabelRole).toString());
    }
    return labels;
}

class HotkeySettingsFixture : public SettingsFixture {
protected:
    // Saves the key and modifiers to defaults and sets them in appState directly, so pages built
    // afterwards see them as stored.
    void storeHotkey(quint16 keyCode, quint64 modifiers)
    {
        AppSettings settings = appState.settings();
        settings.hotkeyKeyCode = keyCode;
        settings.hotkeyModifiers = modifiers;
        settings.save(defaults);
        appState.setSettings(settings);
    }
};

struct StoredHotkey {
    quint16 keyCode;
    quint64 modifiers;
    const char* shown;
};

class HotkeyDisplayTest : public HotkeySettingsFixture, public ::testing::WithParamInterface<StoredHotkey> {};

TEST_P(HotkeyDisplayTest, TheStoredHotkeyIsShownAndItsPresetHighlighted)
{
    storeHotkey(GetParam().keyCode, GetParam().modifiers);
    // Built after storeHotkey, so it reads the stored pair at construction.
    HotkeySettingsContentModel page(&shell);
    EXPECT_EQ(page.hotkeyDisplay(), QString::fromUtf8(GetParam().shown));
    // Exactly one preset is active, and it is the one whose label is shown.
    EXPECT_EQ(presetLabels(*page.presets(), true), QStringList{QString::fromUtf8(GetParam().shown)});
}

INSTANTIATE_TEST_SUITE_P(
    Presets, HotkeyDisplayTest,
    ::testing::Values(StoredHotkey{fn, 0, "Right Ctrl"}, StoredHotkey{space, option, "Alt Space"},
                      StoredHotkey{space, control, "Ctrl Space"}, StoredHotkey{space, command, "Super Space"},
                      // Option is looked for first, then Control, then Command; other flags are ignored.
                      StoredHotkey{space, option | command, "Alt Space"},
                      StoredHotkey{space, control | command | shift, "Ctrl Space"}));

// A combination that matches no preset leaves the label at the Fn preset's.
INSTANTIATE_TEST_SUITE_P(UnknownPairs, HotkeyDisplayTest,
                         ::testing::Values(StoredHotkey{fn, option, "Right Ctrl"}, StoredHotkey{space, 0, "Right Ctrl"},
                                           StoredHotkey{space, shift, "Right Ctrl"},
                                           StoredHotkey{12, command, "Right Ctrl"}, StoredHotkey{0, 0, "Right Ctrl"}));

TEST(HotkeySettingsPresetsTest, TheFourPresetsInOrder)
{
    HotkeyPresetListModel presets;
    EXPECT_EQ(presetLabels(presets, false), (QStringList{"Right Ctrl", "Alt Space", "Ctrl Space", "Super Space"}));
    // The list model holds the same presets as HotkeyPreset::presets().
    EXPECT_EQ(presets.presets(), HotkeyPreset::presets());
    EXPECT_EQ(presets.presets().at(3).modifiers, 1048576u);
}

// The running hotkey monitor of the program, listening on a keyboard the test types on.
class HotkeyChoiceTest : public HotkeySettingsFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // Counts each recording start, so the tests can tell which key combination the manager
        // answers to.
        manager.setOnKeyDown([this] { ++keyDowns; });
        manager.startListening();
        // Delivers events posted while starting, so the manager is listening before a test types.
        QCoreApplication::sendPostedEvents();
    }

    // Presses and releases the hotkey (key code, modifiers) as the desktop reports it.
    void press(quint16 keyCode, quint64 modifiers)
    {
        // The Fn preset is a lone modifier press: the flag is set, then cleared, with no key-down.
        if (keyCode == fn) {
            keyboard.deliver({KeyEvent::FlagsChanged, fn, KeyEvent::functionFlag});
            keyboard.deliver({KeyEvent::FlagsChanged, fn, 0});
        } else {
            // Other presets hold the modifiers, press and release the key, then clear the
            // modifiers.
            keyboard.deliver({KeyEvent::FlagsChanged, 58, modifiers});
            keyboard.deliver({KeyEvent::KeyDown, keyCode, modifiers});
            keyboard.deliver({KeyEvent::KeyUp, keyCode, modifiers});
            keyboard.deliver({KeyEvent::FlagsChanged, 58, 0});
        }
        QCoreApplication::sendPostedEvents();
    }

    FakeKeyEventMonitor keyboard;
    // Declared after keyboard, so the fake monitor exists when the manager is built on it.
    HotkeyManager manager{defaults, log, notifications, keyboard};
    int keyDowns = 0;
};

TEST_P(HotkeyChoiceTest, AChoiceSavesPostsOnceAndTheMonitorListensForTheNewKeyBeforeItReturns)
{
    const HotkeyPreset preset = HotkeyPreset::presets().at(GetParam());
    // Start from another preset, so that the choice is a change.
    const HotkeyPreset previous = HotkeyPreset::presets().at((GetParam() + 1) % 4);
    storeHotkey(previous.keyCode, previous.modifiers);
    // The manager is set to the previous preset too, as it would be at start.
    manager.updateHotkey(previous.keyCode, previous.modifiers);
    HotkeySettingsContentModel page(&shell);
    ASSERT_EQ(page.hotkeyDisplay(), previous.name);

    // What the monitor listened for when the news arrived.
    int posts = 0;
    std::pair<quint32, quint64> heardAtPost;
    // The observer records what the manager listens for at the moment of the post. Its token lives
    // until the end of the test.
    const NotificationCenter::ObserverToken observer =
        notifications.addObserver(QString::fromLatin1(NotificationCenter::hotkeyChanged), [&] {
            ++posts;
            heardAtPost = {manager.keyCode(), manager.modifiers()};
            // Posted after the save.
            EXPECT_EQ(storedSettings().hotkeyKeyCode, preset.keyCode);
            EXPECT_EQ(storedSettings().hotkeyModifiers, preset.modifiers);
        });
    QSignalSpy announced(&appState, &AppState::settingsChanged);
    // Write count before the choice, to prove a single save.
    const int writes = defaults.writes;

    page.choosePreset(GetParam());

    EXPECT_EQ(posts, 1);
    EXPECT_EQ(manager.keyCode(), preset.keyCode) << "the monitor switched inside the post";
    EXPECT_EQ(manager.modifiers(), preset.modifiers);
    EXPECT_EQ(heardAtPost, std::make_pair(quint32(preset.keyCode), preset.modifiers));
    EXPECT_EQ(appState.settings().hotkeyKeyCode, preset.keyCode);
    EXPECT_EQ(appState.settings().hotkeyModifiers, preset.modifiers);
    EXPECT_EQ(announced.count(), 2) << "the key code, then the modifiers, each changed in place";
    EXPECT_EQ(defaults.writes, writes + 1) << "saved once";
    EXPECT_EQ(page.hotkeyDisplay(), preset.name);
    EXPECT_EQ(presetLabels(*page.presets(), true), QStringList{preset.name});
    // The manager logs the new key code together with its modifier symbols.
    EXPECT_TRUE(log.lines().contains(QStringLiteral("[HotkeyManager] Hotkey changed to keyCode: %1, modifiers: %2")
                                         .arg(preset.keyCode)
                                         .arg(HotkeyManager::modifierSymbols(preset.modifiers))))
        << log.lines().join(u'\n').toStdString();

    // The desktop's keys now start a recording with the new hotkey, and no longer with the old one.
    press(previous.keyCode, previous.modifiers);
    EXPECT_EQ(keyDowns, 0);
    press(preset.keyCode, preset.modifiers);
    EXPECT_EQ(keyDowns, 1);

    // Choosing the active preset again saves and posts again.
    page.choosePreset(GetParam());
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(defaults.writes, writes + 2);

    // A page built anew reads the choice back.
    HotkeySettingsContentModel reopened(&shell);
    EXPECT_EQ(reopened.hotkeyDisplay(), preset.name);
}

INSTANTIATE_TEST_SUITE_P(EveryPreset, HotkeyChoiceTest, ::testing::Values(0, 1, 2, 3));

using HotkeySettingsContentModelTest = HotkeySettingsFixture;

TEST_F(HotkeySettingsContentModelTest, AChoiceOutOfRangeChangesNothing)
{
    HotkeySettingsContentModel page(&shell);
    int posts = 0;
    const NotificationCenter::ObserverToken observer =
        notifications.addObserver(QString::fromLatin1(NotificationCenter::hotkeyChanged), [&] { ++posts; });
    const int writes = defaults.writes;
    // Four presets, so 4 and -1 are out of range: no post and no save.
    page.choosePreset(4);
    page.choosePreset(-1);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(defaults.writes, writes);
}

struct ShortcutRow {
    QString name;
    QString shortcut;
    bool showsDivider;

    // Defaulted equality lets EXPECT_EQ compare whole lists of rows.
    friend bool operator==(const ShortcutRow&, const ShortcutRow&) = default;
    friend void PrintTo(const ShortcutRow& row, std::ostream* out)
    {
        *out << row.name.toStdString() << ' ' << row.shortcut.toStdString() << (row.showsDivider ? " ---" : "");
    }
};

class SceneShortcutsTest : public HotkeySettingsFixture, public ::testing::WithParamInterface<int> {};

// For N scenes, the first min(N, 5) are listed with shortcuts Super 1 to Super 5 and a divider
// below all but the last row. With 3 scenes, the third row has no divider.
TEST_P(SceneShortcutsTest, ListsTheFirstFiveScenesWithDividersBetweenThem)
{
    QList<Scene> scenes;
    for (int i = 0; i < GetParam(); ++i)
        scenes.append(Scene({.name = QStringLiteral("Scene %1").arg(i), .icon = QStringLiteral("star")}));
    appState.setScenes(scenes);
    HotkeySettingsContentModel page(&shell);
    SceneShortcutListModel& list = *page.sceneShortcuts();

    QList<ShortcutRow> expected;
    const int shown = std::min(GetParam(), 5);
    for (int i = 0; i < shown; ++i)
        expected.append({QStringLiteral("Scene %1").arg(i), QStringLiteral("Super %1").arg(i + 1), i < shown - 1});
    QList<ShortcutRow> rows;
    for (int row = 0; row < list.rowCount(); ++row) {
        const QModelIndex index = list.index(row);
        rows.append({list.data(index, SceneShortcutListModel::NameRole).toString(),
                     list.data(index, SceneShortcutListModel::ShortcutRole).toString(),
                     list.data(index, SceneShortcutListModel::ShowsDividerRole).toBool()});
        EXPECT_EQ(list.data(index, SceneShortcutListModel::IconRole).toString(), "star");
    }
    EXPECT_EQ(rows, expected);
}

// Covers none, fewer than five, exactly five, and more than five.
INSTANTIATE_TEST_SUITE_P(Counts, SceneShortcutsTest, ::testing::Values(0, 1, 3, 5, 6, 9));

TEST_F(HotkeySettingsContentModelTest, SceneShortcutsFollowTheSceneList)
{
    HotkeySettingsContentModel page(&shell);
    // Six built-in scenes, capped to five rows.
    EXPECT_EQ(page.sceneShortcuts()->rowCount(), 5) << "six built-in scenes";
    // Cutting the scene list to two updates the existing page's list.
    appState.setScenes(appState.scenes().mid(0, 2));
    EXPECT_EQ(page.sceneShortcuts()->rowCount(), 2);
}

} // namespace
