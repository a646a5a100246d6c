/*
 * Tests the menu-bar popover model over a real AppState built on fake defaults, a fake secret
 * store, log and clock. open() seeds today's count, then builds AppState and then the model. The
 * helpers read the model's scene list through its roles, and rowsWith collects the rows whose
 * boolean role is true. Parameterised suites cover the status for all four pairs of recording and
 * processing flags, the count text, hotkey names for presets and for hand-edited combinations, and
 * hover sequences in which leaves arrive late. The other tests cover the scene rows, choosing a
 * scene, following list edits, a fresh popover's hover, and the action rows, which only emit
 * requests.
 */
#include "ui/statusitem/MenuBarPopoverModel.h"

#include "FakeClock.h"
#include "FakeSecretStore.h"
#include "FakeSystemLog.h"
#include "FakeUserDefaults.h"
#include "QtPrinters.h"
#include "core/AppState.h"
#include "core/HotkeyPreset.h"
#include "core/KeychainService.h"
#include "platform/KeyEventMonitor.h"
#include "ui/statusitem/SceneSummary.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using Role = MenuBarSceneListModel::Role;

// The popover's model over a real AppState with fake defaults, opened as the host opens it.
class MenuBarPopoverModelTest : public ::testing::Test {
protected:
    void open(qint64 todayCount = 0)
    {
        // A zero count skips seeding, so AppState finds no stored entry for today.
        if (todayCount)
            defaults.setInteger(QStringLiteral("todayInputCount_2026-03-14"), todayCount);
        appState = std::make_unique<AppState>(defaults, keychain, clock, log);
        // model is declared after appState, so at fixture teardown it is destroyed before the
        // state it was built over.
        model = std::make_unique<MenuBarPopoverModel>(*appState);
    }

    MenuBarSceneListModel& rows() { return *model->scenes(); }
    // Reads one role of one row through the list model's index, as a view would.
    QVariant rowData(int row, Role role) { return rows().data(rows().index(row), role); }
    // The hover key is the text that enterRow and leaveRow take for that row.
    QString hoverKeyOf(int row) { return rowData(row, Role::HoverKeyRole).toString(); }

    // The rows that are drawn selected, and hovered, by index.
    QList<int> rowsWith(Role role)
    {
        QList<int> found;
        for (int row = 0; row < rows().rowCount(); ++row)
            if (rowData(row, role).toBool())
                found.append(row);
        return found;
    }

    // Only the name and icon are set; the other Fields members keep their default initialisers.
    static Scene scene(const char* name, const char* icon)
    {
        return Scene(Scene::Fields{.name = QString::fromUtf8(name), .icon = QString::fromUtf8(icon)});
    }

    FakeUserDefaults defaults;
    FakeSecretStore store;
    FakeSystemLog log;
    KeychainService keychain{store, log};
    FakeClock clock;
    std::unique_ptr<AppState> appState;
    std::unique_ptr<MenuBarPopoverModel> model;
};

struct StatusCase {
    const char* name;
    bool isRecording;
    bool isProcessing;
    const char* text;
    // Taken from the model's own static colours, so each case fixes which of the two colours is
    // used, not its exact value.
    QColor colour;
};

class PopoverStatusTest : public MenuBarPopoverModelTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(PopoverStatusTest, ShowsRecordingOnlyWhileARecordingRuns)
{
    const StatusCase& c = GetParam();
    open();
    // The spy starts after open(), and exactly one isRecordingChanged is expected for the two
    // setters in every case, Idle included.
    QSignalSpy announced(model.get(), &MenuBarPopoverModel::isRecordingChanged);
    appState->setIsRecording(c.isRecording);
    // The processing flag has no effect here: the Processing case shows "Ready" and the Both case
    // shows "Recording...".
    appState->setIsProcessing(c.isProcessing);
    EXPECT_EQ(model->isRecording(), c.isRecording);
    EXPECT_EQ(model->statusText(), QString::fromUtf8(c.text));
    EXPECT_EQ(model->statusColor(), c.colour);
    EXPECT_EQ(announced.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, PopoverStatusTest,
    ::testing::Values(StatusCase{"Idle", false, false, "Ready", MenuBarPopoverModel::readyColor()},
                      StatusCase{"Recording", true, false, "Recording...", MenuBarPopoverModel::recordingColor()},
                      StatusCase{"Processing", false, true, "Ready", MenuBarPopoverModel::readyColor()},
                      StatusCase{"Both", true, true, "Recording...", MenuBarPopoverModel::recordingColor()}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(MenuBarPopoverModelTest, TheDotIsRedOrGreen)
{
    // Bounds rather than exact values: on the 0 to 255 channel scale, the recording colour must be
    // strongly red and the ready colour strongly green.
    EXPECT_GT(MenuBarPopoverModel::recordingColor().red(), 200);
    EXPECT_LT(MenuBarPopoverModel::recordingColor().green(), 100);
    EXPECT_GT(MenuBarPopoverModel::readyColor().green(), 150);
    EXPECT_LT(MenuBarPopoverModel::readyColor().red(), 100);
}

struct CountCase {
    const char* name;
    qint64 count;
    const char* text;
};

class PopoverCountTest : public MenuBarPopoverModelTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(PopoverCountTest, ShowsTodaysCountInPlainDigits)
{
    const CountCase& c = GetParam();
    open(c.count);
    EXPECT_EQ(model->countText(), QString::fromUtf8(c.text));
}

// No pluralisation and no digit grouping: 1 gives "1 inputs today" and 1234567 gives "1234567
// inputs today".
INSTANTIATE_TEST_SUITE_P(Counts, PopoverCountTest,
                         ::testing::Values(CountCase{"None", 0, "0 inputs today"},
                                           CountCase{"One", 1, "1 inputs today"},
                                           CountCase{"Thousands", 1234, "1234 inputs today"},
                                           CountCase{"Millions", 1234567, "1234567 inputs today"}),
                         [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST_F(MenuBarPopoverModelTest, ACompletedDictationRaisesTheCountWhileOpen)
{
    // Seeded at 41, so one increment gives "42 inputs today" and a single countTextChanged.
    open(41);
    QSignalSpy announced(model.get(), &MenuBarPopoverModel::countTextChanged);
    appState->incrementInputCount();
    EXPECT_EQ(model->countText(), "42 inputs today");
    EXPECT_EQ(announced.size(), 1);
}

struct HotkeyCase {
    const char* name;
    quint16 keyCode;
    quint64 modifiers;
    const char* text;
};

class PopoverHotkeyTest : public MenuBarPopoverModelTest, public ::testing::WithParamInterface<HotkeyCase> {};

TEST_P(PopoverHotkeyTest, NamesTheHotkeyTheSettingsHold)
{
    const HotkeyCase& c = GetParam();
    open();
    QSignalSpy announced(model.get(), &MenuBarPopoverModel::hotkeyTextChanged);
    // The case is captured by reference; the lambda runs inside modifySettings, during this call.
    appState->modifySettings([&c](AppSettings& settings) {
        settings.hotkeyKeyCode = c.keyCode;
        settings.hotkeyModifiers = c.modifiers;
    });
    EXPECT_EQ(model->hotkeyText(), QString::fromUtf8(c.text));
    // A case whose text is "Right Ctrl" expects no hotkeyTextChanged, so that must be the text the
    // model already shows at open; every other case expects exactly one.
    EXPECT_EQ(announced.size(), QString::fromUtf8(c.text) == u"Right Ctrl" ? 0 : 1);
}

// Modifier names come before the key, Shift before Super and Ctrl before Alt, and a key code
// without a name of its own reads "Key" and its number, as 12 does.
INSTANTIATE_TEST_SUITE_P(Hotkeys, PopoverHotkeyTest,
                         ::testing::Values(HotkeyCase{"Fn", 63, 0, "Right Ctrl"},
                                           HotkeyCase{"OptionSpace", 49, KeyEvent::optionFlag, "Alt Space"},
                                           HotkeyCase{"ControlSpace", 49, KeyEvent::controlFlag, "Ctrl Space"},
                                           HotkeyCase{"CommandSpace", 49, KeyEvent::commandFlag, "Super Space"},
                                           // Combinations no preset offers come only from an edited settings file.
                                           HotkeyCase{"ShiftCommandSpace", 49,
                                                      KeyEvent::shiftFlag | KeyEvent::commandFlag, "Shift Super Space"},
                                           HotkeyCase{"PlainSpace", 49, 0, "Space"},
                                           HotkeyCase{"OtherKey", 12, KeyEvent::controlFlag | KeyEvent::optionFlag,
                                                      "Ctrl Alt Key 12"}),
                         [](const ::testing::TestParamInfo<HotkeyCase>& info) { return std::string(info.param.name); });

TEST_F(MenuBarPopoverModelTest, EveryPresetIsNamedAsTheHotkeyPageNamesIt)
{
    // hotkeyTextFor is static and takes bare AppSettings, so each preset is checked without
    // opening a model.
    for (const HotkeyPreset& preset : HotkeyPreset::presets()) {
        // Default-constructed settings with only the two hotkey fields replaced by the preset's.
        AppSettings settings;
        settings.hotkeyKeyCode = preset.keyCode;
        settings.hotkeyModifiers = preset.modifiers;
        EXPECT_EQ(MenuBarPopoverModel::hotkeyTextFor(settings), preset.name);
    }
}

TEST_F(MenuBarPopoverModelTest, ListsTheBuiltInScenesWithTheFirstOneChecked)
{
    open();
    // One row for each of Scene::defaultScenes(), in the same order, as the loop checks.
    ASSERT_EQ(rows().rowCount(), 6);
    const QList<Scene> scenes = Scene::defaultScenes();
    for (int row = 0; row < 6; ++row) {
        // SceneRole carries a SceneSummary holding the scene's name, icon and id text.
        const auto summary = rowData(row, Role::SceneRole).value<SceneSummary>();
        EXPECT_EQ(summary.name, scenes[row].name);
        EXPECT_EQ(summary.icon, scenes[row].icon);
        EXPECT_EQ(summary.id, scenes[row].idString());
        // A scene's hover key is its id in text form.
        EXPECT_EQ(hoverKeyOf(row), scenes[row].idString());
    }
    // Row 0 is checked at open, and no row is hovered.
    EXPECT_EQ(rowsWith(Role::IsSelectedRole), QList<int>{0});
    EXPECT_TRUE(rowsWith(Role::IsHoveredRole).isEmpty());
    // These role names are the names a QML delegate binds to.
    EXPECT_EQ(rows().roleNames().value(Role::SceneRole), "scene");
    EXPECT_EQ(rows().roleNames().value(Role::IsSelectedRole), "isSelected");
}

TEST_F(MenuBarPopoverModelTest, ChoosingASceneMakesItCurrentAndAnnouncesEveryChoice)
{
    open();
    QSignalSpy current(appState.get(), &AppState::currentSceneChanged);
    // Counts dataChanged emissions on the list; moving the check from row 0 to row 2 takes exactly
    // one.
    QSignalSpy rowChanges(&rows(), &QAbstractItemModel::dataChanged);
    model->chooseScene(2);
    EXPECT_EQ(appState->currentScene().name, "Email");
    EXPECT_EQ(current.size(), 1);
    EXPECT_EQ(rowsWith(Role::IsSelectedRole), QList<int>{2});
    EXPECT_EQ(rowChanges.size(), 1);

    // The scene that is current already is assigned again, and nothing visible changes.
    model->chooseScene(2);
    // currentSceneChanged fires again for the repeat, while the rows announce no change.
    EXPECT_EQ(current.size(), 2);
    EXPECT_EQ(appState->currentScene().name, "Email");
    EXPECT_EQ(rowsWith(Role::IsSelectedRole), QList<int>{2});
    EXPECT_EQ(rowChanges.size(), 1);

    // A row the list does not have chooses nothing.
    model->chooseScene(6);
    // Both 6 and -1 lie outside rows 0 to 5, and neither changes or announces the current scene.
    model->chooseScene(-1);
    EXPECT_EQ(current.size(), 2);
}

TEST_F(MenuBarPopoverModelTest, NoRowIsCheckedWhenTheCurrentSceneIsNotListed)
{
    open();
    // A scene built here is not one of the listed defaults, so no row matches it.
    appState->setCurrentScene(scene("Elsewhere", "star.fill"));
    EXPECT_TRUE(rowsWith(Role::IsSelectedRole).isEmpty());
}

TEST_F(MenuBarPopoverModelTest, AnEmptySceneListHasNoRows)
{
    open();
    appState->setScenes({});
    EXPECT_EQ(rows().rowCount(), 0);
    // With no rows, index 0 is out of range and nothing is chosen, so the current scene keeps the
    // name "Raw".
    model->chooseScene(0);
    EXPECT_EQ(appState->currentScene().name, "Raw");
}

TEST_F(MenuBarPopoverModelTest, FollowsTheSceneListWhileOpen)
{
    open();
    // A list edit is expected to reset the whole model once rather than insert a row.
    QSignalSpy reset(&rows(), &QAbstractItemModel::modelReset);
    // The long name is only data here; the row carries it through unchanged.
    const Scene added = scene("A scene whose name is far too long for one line of the popover", "star.fill");
    appState->modifyScenes([&added](QList<Scene>& scenes) { scenes.prepend(added); });
    EXPECT_EQ(reset.size(), 1);
    ASSERT_EQ(rows().rowCount(), 7);
    EXPECT_EQ(rowData(0, Role::SceneRole).value<SceneSummary>().name, added.name);
    // Prepending pushes the current scene to row 1, and the check follows the scene, not the row
    // index.
    EXPECT_EQ(rowsWith(Role::IsSelectedRole), QList<int>{1});
    // Row 0 now chooses the scene just added.
    model->chooseScene(0);
    EXPECT_EQ(appState->currentScene(), added);
}

// A sequence of pointer moves over the rows; "+key" enters a row, "-key" leaves it. Scene rows are
// named by their index.
struct HoverCase {
    const char* name;
    QStringList moves;
    // The expected hover, as a scene index or an action key, and empty for none.
    const char* hovered;
};

class PopoverHoverTest : public MenuBarPopoverModelTest, public ::testing::WithParamInterface<HoverCase> {
protected:
    QString keyOf(const QString& row)
    {
        // Numeric text is a scene row and becomes that row's hover key; other text, such as
        // "settings", is the key itself, and empty text fails toInt and stays empty.
        bool isIndex = false;
        const int index = row.toInt(&isIndex);
        return isIndex ? hoverKeyOf(index) : row;
    }
};

TEST_P(PopoverHoverTest, HighlightsAtMostTheRowUnderThePointer)
{
    const HoverCase& c = GetParam();
    open();
    EXPECT_TRUE(model->hoveredItem().isEmpty());
    for (const QString& move : c.moves) {
        // mid(1) drops the leading sign, and any move that does not start with + is treated as a
        // leave.
        const QString key = keyOf(move.mid(1));
        if (move.startsWith(u'+'))
            model->enterRow(key);
        else
            model->leaveRow(key);
    }
    const QString expected = keyOf(QString::fromUtf8(c.hovered));
    EXPECT_EQ(model->hoveredItem(), expected);
    bool isScene = false;
    const int sceneRow = QString::fromUtf8(c.hovered).toInt(&isScene);
    // IsHoveredRole marks a scene row only when a scene's key is hovered; action keys such as
    // "history" mark no row.
    EXPECT_EQ(rowsWith(Role::IsHoveredRole), isScene ? QList<int>{sceneRow} : QList<int>{});
}

// A leave clears the hover only when its key is the one hovered: in LateLeaveKeepsTheNextRow, "-1"
// arrives while row 2 is hovered and changes nothing, while in LeavingTheHoveredRowClearsIt the
// final "-2" clears it.
INSTANTIATE_TEST_SUITE_P(
    Moves, PopoverHoverTest,
    ::testing::Values(HoverCase{"Nothing", {}, ""}, HoverCase{"EnterHistory", {"+history"}, "history"},
                      HoverCase{"EnterAndLeave", {"+settings", "-settings"}, ""}, HoverCase{"EnterAScene", {"+3"}, "3"},
                      HoverCase{"DownTheList", {"+0", "-0", "+1", "-1", "+2"}, "2"},
                      // The next row's enter can arrive before the last row's leave.
                      HoverCase{"LateLeaveKeepsTheNextRow", {"+1", "+2", "-1"}, "2"},
                      HoverCase{"LateLeaveFromSceneToSettings", {"+5", "+settings", "-5"}, "settings"},
                      HoverCase{"LeavingTheHoveredRowClearsIt", {"+1", "+2", "-1", "-2"}, ""},
                      HoverCase{"OffAllRows", {"+quit", "+history", "-quit", "-history"}, ""}),
    [](const ::testing::TestParamInfo<HoverCase>& info) { return std::string(info.param.name); });

TEST_F(MenuBarPopoverModelTest, ANewPopoverStartsWithoutHover)
{
    open();
    model->enterRow(MenuBarPopoverModel::historyKey());
    // A new model over the same AppState starts with no hover, so hover does not carry over from
    // the previous model.
    model = std::make_unique<MenuBarPopoverModel>(*appState);
    EXPECT_TRUE(model->hoveredItem().isEmpty());
    EXPECT_TRUE(rowsWith(Role::IsHoveredRole).isEmpty());
}

TEST_F(MenuBarPopoverModelTest, TheActionRowsOnlyAskTheHost)
{
    open();
    QSignalSpy settings(model.get(), &MenuBarPopoverModel::settingsRequested);
    QSignalSpy history(model.get(), &MenuBarPopoverModel::historyRequested);
    QSignalSpy quit(model.get(), &MenuBarPopoverModel::quitRequested);
    QSignalSpy current(appState.get(), &AppState::currentSceneChanged);
    QSignalSpy settingsRecord(appState.get(), &AppState::settingsChanged);
    model->openSettings();
    // History is opened twice to show that each call emits, with no suppression.
    model->openHistory();
    model->openHistory();
    model->quit();
    EXPECT_EQ(settings.size(), 1);
    EXPECT_EQ(history.size(), 2);
    EXPECT_EQ(quit.size(), 1);
    // None of the action rows changes AppState's scene or settings, or writes to the defaults.
    EXPECT_EQ(current.size(), 0);
    EXPECT_EQ(settingsRecord.size(), 0);
    EXPECT_EQ(defaults.writes, 0);
}

} // namespace
