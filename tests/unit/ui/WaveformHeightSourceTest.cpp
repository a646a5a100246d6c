/*
 * Checks how WaveformHeightSource turns a level into a bar height from 8 to 24. The mapping is
 * linear: 0 gives 8, 1 gives 24 and 0.5 gives 8 + 0.5 × 16 = 16. Levels below 0, minus infinity
 * and NaN give 8, and levels above 1 give 24. A source built without a level function draws random
 * heights spread over the whole range.
 */
#include "ui/design/WaveformHeightSource.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

struct LevelCase {
    const char* name;
    double level;
    qreal height;
};

class WaveformHeightForLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(WaveformHeightForLevelTest, StaysFromEightToTwentyFour)
{
    const LevelCase& c = GetParam();
    // Checking both the static mapping and nextHeight() confirms that a source built with a level
    // function maps that level the same way.
    EXPECT_EQ(WaveformHeightSource::heightForLevel(c.level), c.height);
    WaveformHeightSource source([&c] { return c.level; });
    EXPECT_EQ(source.nextHeight(), c.height);
}

constexpr double infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Levels, WaveformHeightForLevelTest,
                         ::testing::Values(LevelCase{"Lowest", 0, 8}, LevelCase{"Highest", 1, 24},
                                           LevelCase{"Middle", 0.5, 16}, LevelCase{"BelowZero", -0.5, 8},
                                           LevelCase{"AboveOne", 1.5, 24}, LevelCase{"MinusInfinity", -infinity, 8},
                                           LevelCase{"Infinity", infinity, 24},
                                           LevelCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 8}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST(WaveformHeightSourceTest, RandomHeightsSpreadOverTheWholeRange)
{
    WaveformHeightSource source;
    // The running minimum and maximum start at opposite ends, so the first draw updates both.
    qreal lowest = 24;
    qreal highest = 8;
    for (int i = 0; i < 10000; ++i) {
        const qreal height = source.nextHeight();
        ASSERT_GE(height, 8);
        ASSERT_LE(height, 24);
        lowest = std::min(lowest, height);
        highest = std::max(highest, height);
    }
    // After 10000 draws, the extremes must come within 0.1 of each end.
    EXPECT_LT(lowest, 8.1);
    EXPECT_GT(highest, 23.9);
}

} // namespace
