#include "ui/statusitem/AudioLevelMeter.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

void expectHeights(const QList<qreal>& heights, const QList<qreal>& expected)
{
    ASSERT_EQ(heights.size(), expected.size());
    for (int bar = 0; bar < heights.size(); ++bar)
        EXPECT_NEAR(heights[bar], expected[bar], 1e-6) << "bar " << bar;
}

struct LevelCase {
    const char* name;
    float level;
    qreal fraction;
    QList<qreal> barHeights;
};

class AudioLevelMeterLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(AudioLevelMeterLevelTest, HoldsTheLevelToZeroToOne)
{
    const LevelCase& c = GetParam();
    AudioLevelMeter meter;
    // The level first moves away from where the test wants it, so that setting it is a change.
    meter.setLevel(0.25F);
    meter.setLevel(c.level);
    EXPECT_DOUBLE_EQ(meter.fraction(), c.fraction);
    expectHeights(meter.barHeights(), c.barHeights);
}

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Levels, AudioLevelMeterLevelTest,
    ::testing::Values(LevelCase{"Silence", 0, 0, {10, 14, 8}}, LevelCase{"Full", 1, 1, {24, 24, 20}},
                      LevelCase{"Half", 0.5F, 0.5, {17, 19, 14}}, LevelCase{"AboveOne", 1.7F, 1, {24, 24, 20}},
                      LevelCase{"Negative", -0.4F, 0, {10, 14, 8}}, LevelCase{"NotANumber", nan, 0, {10, 14, 8}},
                      LevelCase{"Infinite", infinity, 1, {24, 24, 20}},
                      LevelCase{"NegativeInfinite", -infinity, 0, {10, 14, 8}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST(AudioLevelMeterTest, BarsRestUntilTheLevelFirstChanges)
{
    AudioLevelMeter meter;
    const QList<qreal> resting{10, 14, 12};
    expectHeights(meter.barHeights(), resting);

    // A view sets its level while the meter is being made: that is where it starts, not a change.
    AudioLevelMeter made;
    QSignalSpy moved(&made, &AudioLevelMeter::barHeightsChanged);
    made.classBegin();
    made.setLevel(0.9F);
    made.componentComplete();
    expectHeights(made.barHeights(), resting);
    EXPECT_FLOAT_EQ(float(made.fraction()), 0.9F);
    EXPECT_EQ(moved.size(), 0);

    // The same level again is no change either.
    made.setLevel(0.9F);
    expectHeights(made.barHeights(), resting);
    EXPECT_EQ(moved.size(), 0);

    made.setLevel(0.0F);
    expectHeights(made.barHeights(), {10, 14, 8});
    EXPECT_EQ(moved.size(), 1);
}

TEST(AudioLevelMeterTest, ALevelThatIsNotANumberIsAnnouncedOnce)
{
    AudioLevelMeter meter;
    QSignalSpy levels(&meter, &AudioLevelMeter::levelChanged);
    meter.setLevel(nan);
    meter.setLevel(nan);
    EXPECT_EQ(levels.size(), 1);
    EXPECT_EQ(meter.fraction(), 0);
}

TEST(AudioLevelMeterTest, ChangesMoveAlongAnEaseOutCurveInATenthOfASecond)
{
    const AnimationToken motion = AudioLevelMeter::levelAnimation();
    EXPECT_EQ(motion.duration, 100);
    // Ease-out: fast at first, so further than a quarter of the way after a quarter of the time.
    EXPECT_GT(motion.easing.valueForProgress(0.25), 0.25);
    EXPECT_NEAR(motion.easing.valueForProgress(1), 1, 1e-9);
}

} // namespace
