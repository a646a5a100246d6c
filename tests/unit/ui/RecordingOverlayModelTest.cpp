#include "ui/overlay/RecordingOverlayModel.h"

#include "AppStateWithKeys.h"
#include "FakeOneShotTimers.h"
#include "FakeSystemLog.h"

#include <QSignalSpy>

#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>

namespace {

using Look = RecordingOverlayModel::Look;

// The overlay's model over a real AppState, on a clock and timers the test moves by hand.
class RecordingOverlayModelTest : public ::testing::Test {
protected:
    qint64 now = 1000;
    FakeOneShotTimers timers;
    FakeSystemLog log;
    AppStateWithKeys state{log};
    AppState& appState = state.appState;
    RecordingOverlayModel model{appState, timers, [this] {
                                    return now;
                                }};

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            model.tick();
    }

    // Lets a new level settle.
    void setLevel(float level)
    {
        appState.setAudioLevel(level);
        now += RecordingOverlayModel::smoothingMs;
    }

    void expectBarsFollowTheFormula() const
    {
        const QList<qreal> heights = model.barHeights();
        ASSERT_EQ(heights.size(), 16);
        for (int i = 0; i < 16; ++i)
            EXPECT_DOUBLE_EQ(heights[i], RecordingOverlayModel::barHeight(i, model.wavePhase(), model.audioIntensity()))
                << "bar " << i;
    }
};

struct BarCase {
    const char* name;
    int index;
    qreal wavePhase;
    qreal intensity;
    qreal height;
};

class BarHeightTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarHeightTest, FollowsTheTwoWavesAndTheCentreBoost)
{
    const BarCase& c = GetParam();
    EXPECT_NEAR(RecordingOverlayModel::barHeight(c.index, c.wavePhase, c.intensity), c.height, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Bars, BarHeightTest,
                         ::testing::Values(
                             // The first display, before any level: intensity 0.3 at phase 0.
                             BarCase{"FirstBarAtRest", 0, 0, 0.3, 4.02}, BarCase{"FifthBarAtRest", 4, 0, 0.3, 7.24},
                             BarCase{"MiddleBarAtRest", 8, 0, 0.3, 4.48}, BarCase{"LastBarAtRest", 15, 0, 0.3, 4.755},
                             // Ten ticks of recording at full level: the tallest bars lie right of the middle.
                             BarCase{"FirstBarFullLevel", 0, 1.5, 1, 8.317},
                             BarCase{"TwelfthBarFullLevel", 11, 1.5, 1, 16.478},
                             BarCase{"LastBarFullLevel", 15, 1.5, 1, 8.089},
                             // At full level the wave dips below zero near the middle; the bar is drawn flat instead.
                             BarCase{"DipAfterFortyThreeTicks", 9, 43 * 0.15, 1, 0},
                             BarCase{"DeepestDip", 8, 50.8945, 1, 0}, BarCase{"HighestPeak", 8, 10.1418, 1, 24.25}),
                         [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

TEST(BarHeightRangeTest, StaysWithinTheRangeOfEachIntensityAndNeverBelowZero)
{
    qreal lowestFaint = 100, highestFaint = 0, lowestFull = 100, highestFull = 0;
    for (int step = 0; step < 20000; ++step) {
        const qreal phase = step * 0.005;
        for (int i = 0; i < 16; ++i) {
            const qreal faint = RecordingOverlayModel::barHeight(i, phase, 0.1);
            const qreal full = RecordingOverlayModel::barHeight(i, phase, 1);
            lowestFaint = std::min(lowestFaint, faint);
            highestFaint = std::max(highestFaint, faint);
            lowestFull = std::min(lowestFull, full);
            highestFull = std::max(highestFull, full);
        }
    }
    EXPECT_NEAR(lowestFaint, 2.59, 0.01);
    EXPECT_NEAR(highestFaint, 5.12, 0.01);
    EXPECT_EQ(lowestFull, 0);
    EXPECT_NEAR(highestFull, 24.25, 0.01);
}

struct DotCase {
    const char* name;
    qreal processingPhase;
    std::array<qreal, 10> opacities;
};

class DotOpacityTest : public ::testing::TestWithParam<DotCase> {};

TEST_P(DotOpacityTest, RipplesFromRightToLeft)
{
    const DotCase& c = GetParam();
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(RecordingOverlayModel::dotOpacity(i, c.processingPhase), c.opacities[size_t(i)], 0.0005)
            << "dot " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Dots, DotOpacityTest,
    ::testing::Values(
        DotCase{"AtRest", 0, {0.65, 0.848, 0.976, 0.991, 0.886, 0.699, 0.495, 0.345, 0.301, 0.380}},
        // Ten ticks of processing: the brightest dot has moved from the fourth to the second.
        DotCase{"AfterTenTicks", 0.8, {0.901, 0.995, 0.968, 0.830, 0.630, 0.436, 0.317, 0.314, 0.429, 0.621}},
        DotCase{"HalfTurn", std::numbers::pi, {0.65, 0.452, 0.324, 0.309, 0.414, 0.601, 0.805, 0.955, 0.999, 0.920}}),
    [](const ::testing::TestParamInfo<DotCase>& info) { return std::string(info.param.name); });

// What the overlay shows and which phases a tick moves, for each pair of flags.
struct FlagCase {
    const char* name;
    bool isRecording;
    bool isProcessing;
    Look look;
    qreal waveStep;
    qreal processingStep;
};

class OverlayFlagsTest : public RecordingOverlayModelTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(OverlayFlagsTest, PicksTheLookAndAdvancesThePhasesOfTheSetFlags)
{
    const FlagCase& c = GetParam();
    EXPECT_EQ(RecordingOverlayModel::lookFor(c.isRecording, c.isProcessing), c.look);

    QSignalSpy looks(&model, &RecordingOverlayModel::lookChanged);
    QSignalSpy bars(&model, &RecordingOverlayModel::barHeightsChanged);
    QSignalSpy dots(&model, &RecordingOverlayModel::dotOpacitiesChanged);
    appState.setIsRecording(c.isRecording);
    appState.setIsProcessing(c.isProcessing);
    EXPECT_EQ(model.look(), c.look);
    EXPECT_EQ(looks.size(), c.look == Look::None ? 0 : 1);
    // The timer runs exactly while a look is shown.
    EXPECT_EQ(model.isTicking(), c.look != Look::None);

    bars.clear();
    dots.clear();
    ticks(10);
    EXPECT_NEAR(model.wavePhase(), 10 * c.waveStep, 1e-9);
    EXPECT_NEAR(model.processingPhase(), 10 * c.processingStep, 1e-9);
    // Only the look on show is redrawn; a tick with nothing shown changes nothing.
    EXPECT_EQ(bars.size(), c.look == Look::Recording ? 10 : 0);
    EXPECT_EQ(model.isTicking(), c.look != Look::None);
    EXPECT_EQ(dots.size(), c.look == Look::Processing ? 10 : 0);
    if (c.look == Look::Recording)
        expectBarsFollowTheFormula();
    if (c.look == Look::Processing) {
        for (int i = 0; i < 10; ++i)
            EXPECT_DOUBLE_EQ(model.dotOpacities()[i], RecordingOverlayModel::dotOpacity(i, model.processingPhase()));
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, OverlayFlagsTest,
                         ::testing::Values(FlagCase{"Neither", false, false, Look::None, 0, 0},
                                           FlagCase{"Recording", true, false, Look::Recording, 0.15, 0},
                                           FlagCase{"Processing", false, true, Look::Processing, 0, 0.08},
                                           FlagCase{"Both", true, true, Look::Recording, 0.15, 0.08}),
                         [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

struct LevelCase {
    const char* name;
    float level;
    qreal intensity;
};

class LevelSmoothingTest : public RecordingOverlayModelTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelSmoothingTest, SettlesOnTheLevelHeldBetweenATenthAndOne)
{
    const LevelCase& c = GetParam();
    EXPECT_EQ(RecordingOverlayModel::intensityForLevel(c.level), c.intensity);
    appState.setIsRecording(true);
    setLevel(c.level);
    model.tick();
    EXPECT_EQ(model.audioIntensity(), c.intensity);
    expectBarsFollowTheFormula();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelSmoothingTest,
    ::testing::Values(LevelCase{"Silence", 0, qreal(0.1F)}, LevelCase{"Whisper", 0.05F, qreal(0.1F)},
                      LevelCase{"Speech", 0.5F, 0.5}, LevelCase{"Loudest", 1, 1}, LevelCase{"AboveOne", 1.5F, 1},
                      LevelCase{"BelowZero", -0.2F, qreal(0.1F)},
                      LevelCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), qreal(0.1F)}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST_F(RecordingOverlayModelTest, StartsAtThreeTenthsAndIgnoresTheLevelItFindsWhenMade)
{
    appState.setAudioLevel(0.9F);
    RecordingOverlayModel fresh(appState, timers, [this] { return now; });
    now += 500;
    EXPECT_DOUBLE_EQ(fresh.audioIntensity(), 0.3);
    EXPECT_EQ(fresh.look(), Look::None);
    EXPECT_FALSE(fresh.isTicking());
}

TEST_F(RecordingOverlayModelTest, ANewLevelEasesOutOverATenthOfASecondFromWhereTheBarsStand)
{
    appState.setIsRecording(true);
    appState.setAudioLevel(1);
    EXPECT_DOUBLE_EQ(model.audioIntensity(), 0.3);
    now += 50;
    // Ease-out: more than half of the way after half of the time.
    const qreal halfway = model.audioIntensity();
    EXPECT_GT(halfway, 0.3 + 0.7 / 2);
    EXPECT_LT(halfway, 1);
    model.tick();
    expectBarsFollowTheFormula();

    // A level arriving mid-way starts from the current height, not from the old or the new level.
    appState.setAudioLevel(0);
    EXPECT_DOUBLE_EQ(model.audioIntensity(), halfway);
    now += 99;
    EXPECT_GT(model.audioIntensity(), qreal(0.1F));
    now += 1;
    EXPECT_EQ(model.audioIntensity(), qreal(0.1F));
}

TEST_F(RecordingOverlayModelTest, CarriesItsPhasesAndLevelOverToTheNextDictation)
{
    appState.setIsRecording(true);
    setLevel(0.8F);
    ticks(20);
    appState.setIsRecording(false);
    appState.setIsProcessing(true);
    ticks(5);
    // The recorder reports silence when it stops.
    setLevel(0);
    appState.setIsProcessing(false);
    model.tick();
    EXPECT_FALSE(model.isTicking());
    const qreal wave = model.wavePhase();
    const qreal ripple = model.processingPhase();
    EXPECT_NEAR(wave, 20 * 0.15, 1e-9);
    EXPECT_NEAR(ripple, 5 * 0.08, 1e-9);

    // The next recording starts where the last one stopped, at the lowest level until a level comes.
    appState.setIsRecording(true);
    EXPECT_EQ(model.wavePhase(), wave);
    EXPECT_EQ(model.audioIntensity(), qreal(0.1F));
    expectBarsFollowTheFormula();
    model.tick();
    EXPECT_NEAR(model.wavePhase(), wave + 0.15, 1e-9);
    EXPECT_EQ(model.processingPhase(), ripple);
}

TEST_F(RecordingOverlayModelTest, BarsNeverGoBelowZeroThroughALoudRecording)
{
    appState.setIsRecording(true);
    setLevel(1);
    bool flattened = false;
    for (int tick = 0; tick < 500; ++tick) {
        model.tick();
        for (const qreal height : model.barHeights()) {
            EXPECT_GE(height, 0);
            flattened = flattened || height == 0;
        }
    }
    EXPECT_TRUE(flattened) << "no bar dipped, so the case was not exercised";
}

TEST_F(RecordingOverlayModelTest, TicksEveryThirtyMillisecondsOnlyWhileALookIsShown)
{
    EXPECT_FALSE(model.isTicking());
    model.tick();
    EXPECT_FALSE(model.isTicking());
    QSignalSpy ticking(&model, &RecordingOverlayModel::isTickingChanged);
    appState.setIsRecording(true);
    EXPECT_TRUE(model.isTicking());
    // Bars to dots, one flag after the other: the timer keeps running, unbroken.
    appState.setIsRecording(false);
    appState.setIsProcessing(true);
    model.tick();
    EXPECT_TRUE(model.isTicking());
    EXPECT_EQ(ticking.size(), 1);
    // The first tick with nothing shown stops it.
    appState.setIsProcessing(false);
    const qreal ripple = model.processingPhase();
    model.tick();
    EXPECT_FALSE(model.isTicking());
    EXPECT_EQ(ticking.size(), 2);
    EXPECT_EQ(model.processingPhase(), ripple);

    // On the timers: a step every 30 ms while recording, none once it ends.
    const qreal still = model.wavePhase();
    appState.setIsRecording(true);
    timers.advance(std::chrono::milliseconds(29));
    EXPECT_EQ(model.wavePhase(), still) << "a step before its time";
    timers.advance(std::chrono::milliseconds(571));
    const qreal recorded = model.wavePhase();
    EXPECT_NEAR((recorded - still) / 0.15, 20, 1e-9);
    appState.setIsRecording(false);
    timers.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(model.wavePhase(), recorded);
    EXPECT_FALSE(model.isTicking());
    EXPECT_EQ(timers.pendingCount(), 0);
}

// However late the thread is for each step, short of a whole period, the steps keep falling due every
// 30 ms, on the one timer started when the look appeared.
struct LatenessCase {
    const char* name;
    int latenessMs;
    int stepsInThreeSeconds;
};

class OverlayRhythmTest : public RecordingOverlayModelTest, public ::testing::WithParamInterface<LatenessCase> {};

TEST_P(OverlayRhythmTest, LateStepsDoNotStretchThePeriod)
{
    const LatenessCase& c = GetParam();
    timers.setLateness(std::chrono::milliseconds(c.latenessMs));
    const std::uint64_t timersBefore = timers.startedCount();
    appState.setIsRecording(true);
    // Each step runs at 30 k ms plus the lateness; a step that started the next one after itself
    // would come every 30 ms plus the lateness instead.
    timers.advance(std::chrono::milliseconds(3000));
    EXPECT_NEAR(model.wavePhase() / 0.15, c.stepsInThreeSeconds, 1e-6);

    // The switch to the dots keeps the timer and its rhythm: ten more steps in 0.3 s.
    appState.setIsRecording(false);
    appState.setIsProcessing(true);
    timers.advance(std::chrono::milliseconds(300));
    EXPECT_NEAR(model.processingPhase() / 0.08, 10, 1e-6);
    EXPECT_EQ(timers.startedCount() - timersBefore, 1u) << "a timer made per step";

    appState.setIsProcessing(false);
    timers.advance(std::chrono::milliseconds(100));
    EXPECT_FALSE(model.isTicking());
    EXPECT_EQ(timers.pendingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lateness, OverlayRhythmTest,
                         ::testing::Values(LatenessCase{"OnTime", 0, 100}, LatenessCase{"OneMillisecond", 1, 99},
                                           LatenessCase{"TenMilliseconds", 10, 99},
                                           LatenessCase{"AlmostAPeriod", 29, 99}),
                         [](const ::testing::TestParamInfo<LatenessCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RecordingOverlayModelTest, TheSpinnerTurnsOnceEveryEightTenthsOnTheTickAndStartsAfreshAtEachEntry)
{
    QSignalSpy turned(&model, &RecordingOverlayModel::spinnerRotationChanged);
    appState.setIsProcessing(true);
    EXPECT_EQ(model.spinnerRotation(), 0);
    now += 200;
    model.tick();
    EXPECT_DOUBLE_EQ(model.spinnerRotation(), 90);
    now += 590;
    model.tick();
    EXPECT_DOUBLE_EQ(model.spinnerRotation(), 355.5);
    // It wraps after a full turn rather than growing.
    now += 30;
    model.tick();
    EXPECT_DOUBLE_EQ(model.spinnerRotation(), 9);
    EXPECT_EQ(turned.size(), 3);

    // A tick at the same moment moves nothing and announces nothing; neither does the recording look.
    model.tick();
    EXPECT_EQ(turned.size(), 3);
    appState.setIsProcessing(false);
    appState.setIsRecording(true);
    now += 100;
    model.tick();
    EXPECT_DOUBLE_EQ(model.spinnerRotation(), 9);

    // The next entry starts from 0 degrees, wherever the last one stopped.
    appState.setIsRecording(false);
    appState.setIsProcessing(true);
    EXPECT_EQ(model.spinnerRotation(), 0);
    now += 400;
    model.tick();
    EXPECT_DOUBLE_EQ(model.spinnerRotation(), 180);
}

} // namespace
