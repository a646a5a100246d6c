/*
 * Tests the App Store edition's menu-bar popover model over a real AppState built on fake
 * defaults, a fake secret store, log and clock, with a fake URL opener that records the links
 * opened. The fixture's open() seeds today's count, then builds AppState and then the model, so
 * both start from the stored count. Parameterised suites cover the record card for all four pairs
 * of recording and processing flags, sequences of taps on the card, and the footer count. The
 * remaining tests cover the hotkey subtitle, the live count and audio level, the download link,
 * the scene pills, hover and the pulse animation.
 */
#include "ui/statusitem/MenuBarPopoverAppStoreModel.h"

#include "FakeClock.h"
#include "FakeSecretStore.h"
#include "FakeSystemLog.h"
#include "FakeUrlOpener.h"
#include "FakeUserDefaults.h"
#include "QtPrinters.h"
#include "core/AppState.h"
#include "core/KeychainService.h"
#include "platform/KeyEventMonitor.h"
#include "ui/pasteprompt/PastePromptPresenter.h"
// The presenter's header reads its card through a pointer of this type.
#include "ui/pasteprompt/PastePromptViewModel.h"

#include <QSignalSpy>
#include <QUrl>
#include <QUrlQuery>

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using Role = MenuBarSceneListModel::Role;

// The record-button popover's model over a real AppState with fake defaults, opened as a host opens it.
class MenuBarPopoverAppStoreModelTest : public ::testing::Test {
protected:
    void open(qint64 todayCount = 0)
    {
        // A zero count skips seeding, so AppState finds no stored entry for today.
        if (todayCount)
            defaults.setInteger(QStringLiteral("todayInputCount_2026-03-14"), todayCount);
        appState = std::make_unique<AppState>(defaults, keychain, clock, log);
        // model is declared after appState, so at fixture teardown it is destroyed before the
        // state it was built over.
        model = std::make_unique<MenuBarPopoverAppStoreModel>(*appState, urlOpener);
    }

    // Row indices whose IsSelectedRole data is true, in row order; an empty list means no pill is
    // selected.
    QList<int> selectedPills()
    {
        MenuBarSceneListModel& pills = *model->scenes();
        QList<int> found;
        for (int row = 0; row < pills.rowCount(); ++row)
            if (pills.data(pills.index(row), Role::IsSelectedRole).toBool())
                found.append(row);
        return found;
    }

    FakeUserDefaults defaults;
    FakeSecretStore store;
    FakeSystemLog log;
    KeychainService keychain{store, log};
    FakeClock clock;
    FakeUrlOpener urlOpener;
    std::unique_ptr<AppState> appState;
    std::unique_ptr<MenuBarPopoverAppStoreModel> model;
};

struct CardCase {
    // Used as the test-name suffix by the generator lambda of the instantiation.
    const char* name;
    bool isRecording;
    bool isProcessing;
    const char* title;
    const char* subtitle;
    const char* symbol;
};

class RecordCardTest : public MenuBarPopoverAppStoreModelTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(RecordCardTest, ShowsRecordingOnlyWhileARecordingRuns)
{
    const CardCase& c = GetParam();
    open();
    // The spy is attached after open(), so only the two setter calls below are counted, and
    // exactly one announcement is expected in every case, Idle included.
    QSignalSpy announced(model.get(), &MenuBarPopoverAppStoreModel::recordCardChanged);
    appState->setIsRecording(c.isRecording);
    appState->setIsProcessing(c.isProcessing);
    EXPECT_EQ(model->isRecording(), c.isRecording);
    // Only isRecording picks the card: the Processing case shows the idle card and the Both case
    // shows the recording card.
    EXPECT_EQ(model->recordTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(model->recordSubtitle(), QString::fromUtf8(c.subtitle));
    EXPECT_EQ(model->recordSymbol(), QString::fromUtf8(c.symbol));
    EXPECT_EQ(announced.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, RecordCardTest,
    ::testing::Values(CardCase{"Idle", false, false, "Click to Record", "Or press Right Ctrl key", "mic.fill"},
                      CardCase{"Recording", true, false, "Recording...", "Tap to stop", "stop.fill"},
                      // The popover does not show processing: the card invites the next recording.
                      CardCase{"Processing", false, true, "Click to Record", "Or press Right Ctrl key", "mic.fill"},
                      CardCase{"Both", true, true, "Recording...", "Tap to stop", "stop.fill"}),
    [](const ::testing::TestParamInfo<CardCase>& info) { return std::string(info.param.name); });

TEST_F(MenuBarPopoverAppStoreModelTest, TheIdleCardNamesTheHotkeyTheSettingsHold)
{
    open();
    QSignalSpy announced(model.get(), &MenuBarPopoverAppStoreModel::recordCardChanged);
    // Both hotkey fields change inside one modifySettings call, which yields one recordCardChanged
    // and the subtitle "Or press Alt Space key".
    appState->modifySettings([](AppSettings& settings) {
        settings.hotkeyKeyCode = KeyEvent::spaceKeyCode;
        settings.hotkeyModifiers = KeyEvent::optionFlag;
    });
    EXPECT_EQ(model->recordSubtitle(), "Or press Alt Space key");
    EXPECT_EQ(announced.size(), 1);
    // A settings change that leaves the hotkey alone changes nothing on the card.
    appState->modifySettings([](AppSettings& settings) { settings.playSounds = !settings.playSounds; });
    EXPECT_EQ(announced.size(), 1);
}

// Taps on the card, each with the state it finds: "r" while recording, "i" while idle.
struct TapCase {
    const char* name;
    // One character per tap, and records and stops are the expected totals of each signal over the
    // whole string.
    const char* taps;
    int records;
    int stops;
};

class RecordCardTapTest : public MenuBarPopoverAppStoreModelTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(RecordCardTapTest, EachTapAsksForExactlyOneActionChosenByTheStateAtThatMoment)
{
    const TapCase& c = GetParam();
    open();
    QSignalSpy records(model.get(), &MenuBarPopoverAppStoreModel::recordRequested);
    QSignalSpy stops(model.get(), &MenuBarPopoverAppStoreModel::stopRecordRequested);
    QSignalSpy recordingFlag(appState.get(), &AppState::isRecordingChanged);
    // Each tap first sets isRecording to the state its letter names, so the tap sees that state;
    // the loop stops at the string's terminating null.
    for (const char* tap = c.taps; *tap; ++tap) {
        const bool recording = *tap == 'r';
        appState->setIsRecording(recording);
        // Both signals are counted before the tap, so each tap is checked to add exactly one
        // request, whichever kind it is.
        const int before = int(records.size() + stops.size());
        model->tapRecordCard();
        EXPECT_EQ(records.size() + stops.size(), before + 1);
        // The card changes nothing itself: only the host starts or stops a recording.
        EXPECT_EQ(appState->isRecording(), recording);
    }
    EXPECT_EQ(records.size(), c.records);
    EXPECT_EQ(stops.size(), c.stops);
    // One isRecordingChanged per tap is expected even for "ii", where the flag is set to the value
    // it already holds.
    EXPECT_EQ(recordingFlag.size(), qsizetype(std::strlen(c.taps)));
    // Taps persist nothing to the defaults.
    EXPECT_EQ(defaults.writes, 0);
}

// Totals follow from the letters: "iriri" holds three i and two r, so 3 records and 2 stops.
INSTANTIATE_TEST_SUITE_P(
    Sequences, RecordCardTapTest,
    ::testing::Values(TapCase{"Idle", "i", 1, 0}, TapCase{"Recording", "r", 0, 1}, TapCase{"StartThenStop", "ir", 1, 1},
                      // A host that is slow to start leaves the card idle: a second tap asks again.
                      TapCase{"TwiceIdle", "ii", 2, 0}, TapCase{"Alternating", "iriri", 3, 2}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

struct TodayCase {
    const char* name;
    qint64 count;
    const char* text;
};

class FooterCountTest : public MenuBarPopoverAppStoreModelTest, public ::testing::WithParamInterface<TodayCase> {};

TEST_P(FooterCountTest, ShowsTodaysCountInPlainDigits)
{
    const TodayCase& c = GetParam();
    // The count is stored before open() builds the model; zero skips the seeding.
    open(c.count);
    // No digit grouping: 1234 shows as "1234 today".
    EXPECT_EQ(model->todayText(), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Counts, FooterCountTest,
                         ::testing::Values(TodayCase{"None", 0, "0 today"}, TodayCase{"One", 1, "1 today"},
                                           TodayCase{"Thousands", 1234, "1234 today"}),
                         [](const ::testing::TestParamInfo<TodayCase>& info) { return std::string(info.param.name); });

TEST_F(MenuBarPopoverAppStoreModelTest, ACompletedDictationRaisesTheCountWhileOpen)
{
    // Seeded at 9, so one increment while the model exists gives "10 today" and a single
    // countTextChanged.
    open(9);
    QSignalSpy announced(model.get(), &MenuBarPopoverAppStoreModel::countTextChanged);
    appState->incrementInputCount();
    EXPECT_EQ(model->todayText(), "10 today");
    EXPECT_EQ(announced.size(), 1);
}

TEST_F(MenuBarPopoverAppStoreModelTest, FollowsTheMicrophoneLevelAsTheStateHoldsIt)
{
    open();
    QSignalSpy announced(model.get(), &MenuBarPopoverAppStoreModel::audioLevelChanged);
    appState->setAudioLevel(0.6F);
    // The level passes through unchanged and is compared with float tolerance.
    EXPECT_FLOAT_EQ(model->audioLevel(), 0.6F);
    EXPECT_EQ(announced.size(), 1);
}

TEST_F(MenuBarPopoverAppStoreModelTest, TheBannerOpensTheDownloadPageOfTheEditionThatPastes)
{
    open();
    model->openFullVersionDownload();
    ASSERT_EQ(urlOpener.opened.size(), 1);
    // The same page as the paste prompt's link: a secure page at /download?source=appstore.
    EXPECT_EQ(urlOpener.opened[0], PastePromptPresenter::fullVersionDownloadUrl());
    // Parsed with QUrl so each part is checked on its own as well as the exact string.
    const QUrl url(urlOpener.opened[0]);
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_FALSE(url.host().isEmpty());
    EXPECT_EQ(url.path(), "/download");
    EXPECT_EQ(url.query(), "source=appstore");
    // A second click opens the page again, so repeats are not suppressed.
    model->openFullVersionDownload();
    EXPECT_EQ(urlOpener.opened.size(), 2);
}

TEST_F(MenuBarPopoverAppStoreModelTest, ChoosingAPillMakesItTheOnlySelectedOne)
{
    open();
    // The six pills come from AppState's default scene list, with the first one selected at open.
    ASSERT_EQ(model->scenes()->rowCount(), 6);
    EXPECT_EQ(selectedPills(), QList<int>{0});
    QSignalSpy current(appState.get(), &AppState::currentSceneChanged);
    // Choosing index 4 makes that scene current, moves the selection off row 0 and fires
    // currentSceneChanged once.
    model->chooseScene(4);
    EXPECT_EQ(appState->currentScene(), appState->scenes()[4]);
    EXPECT_EQ(selectedPills(), QList<int>{4});
    EXPECT_EQ(current.size(), 1);

    // A current scene that is not in the list marks no pill.
    appState->setCurrentScene(Scene(Scene::Fields{.name = QStringLiteral("Elsewhere")}));
    EXPECT_TRUE(selectedPills().isEmpty());
    // Emptying the scene list leaves the pills model with no rows.
    appState->setScenes({});
    EXPECT_EQ(model->scenes()->rowCount(), 0);
}

TEST_F(MenuBarPopoverAppStoreModelTest, QuitIsDimmedUntilThePointerRestsOnIt)
{
    open();
    EXPECT_TRUE(model->hoveredItem().isEmpty());
    model->enterRow(MenuBarPopoverModel::settingsKey());
    model->enterRow(MenuBarPopoverModel::quitKey());
    // The settings tile's leave arrives after Quit's enter.
    model->leaveRow(MenuBarPopoverModel::settingsKey());
    // hoveredItem keeps the key of the last row entered, and a leave for another row does not
    // clear it.
    EXPECT_EQ(model->hoveredItem(), "quit");
    model->leaveRow(MenuBarPopoverModel::quitKey());
    // Leaving the row that is hovered clears the hover.
    EXPECT_TRUE(model->hoveredItem().isEmpty());
}

TEST_F(MenuBarPopoverAppStoreModelTest, TheRingSwingsEaseInEaseOutOverOnePointTwoSeconds)
{
    // The pulse lasts 1200 ms, and its easing is symmetric about the midpoint, below the straight
    // line early and above it late, which is the ease-in-ease-out shape.
    const AnimationToken swing = MenuBarPopoverAppStoreModel::pulseAnimation();
    EXPECT_EQ(swing.duration, 1200);
    EXPECT_NEAR(swing.easing.valueForProgress(0.5), 0.5, 1e-3);
    EXPECT_LT(swing.easing.valueForProgress(0.2), 0.2);
    EXPECT_GT(swing.easing.valueForProgress(0.8), 0.8);
}

} // namespace
