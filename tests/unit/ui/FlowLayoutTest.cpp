/*
 * Checks FlowLayout::arrangeSubviews, which places child sizes left to right with a gap and wraps
 * to a new line when a child would end past the width. Each case gives the width (none means
 * unbounded), the spacing and the child sizes, and expects a total size and one frame per child.
 * Every line is as tall as its tallest child, and lines are separated by the same spacing as
 * children. A default-spacing test and a check on a built FlowLayout close the file.
 */
#include "ui/scenes/FlowLayout.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

// Expected width of a flow given no width, which the layout reports as unbounded.
constexpr qreal infinity = std::numeric_limits<qreal>::infinity();

// One table row: the inputs passed to arrangeSubviews and the size and frames it must return.
struct FlowCase {
    const char* name;
    std::optional<qreal> width;
    qreal spacing;
    QList<QSizeF> children;
    QSizeF size;
    QList<QRectF> frames;
};

// Lets GoogleTest print a failing case by its name rather than as raw bytes.
void PrintTo(const FlowCase& flow, std::ostream* out)
{
    *out << flow.name;
}

class FlowLayoutArrangementTest : public ::testing::TestWithParam<FlowCase> {};

} // namespace

TEST_P(FlowLayoutArrangementTest, PlacesEachChildAndMeasuresTheFlow)
{
    const FlowCase& flow = GetParam();
    // Worked case: children 30, 150 and 10 wide in width 100 with spacing 8. The second would
    // start at 38 and end at 188, so it starts line two at y 28. The third would start at 158, so
    // it starts line three at y 56.
    const FlowLayout::Arrangement arrangement = FlowLayout::arrangeSubviews(flow.width, flow.children, flow.spacing);
    EXPECT_EQ(arrangement.size.width(), flow.size.width());
    EXPECT_EQ(arrangement.size.height(), flow.size.height());
    // ASSERT stops the test here, so the loop below never indexes past the end of a shorter
    // result.
    ASSERT_EQ(arrangement.frames.size(), flow.frames.size());
    for (qsizetype i = 0; i < flow.frames.size(); ++i)
        EXPECT_EQ(arrangement.frames[i], flow.frames[i]) << "child " << i;
}

// Test names come from each case's name, so each name must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowLayoutArrangementTest,
    ::testing::Values(
        FlowCase{"NoChildren", 100, 8, {}, {100, 0}, {}},
        FlowCase{"NoChildrenNoWidth", std::nullopt, 8, {}, {infinity, 0}, {}},
        // The second child ends exactly at the width: it stays on the line.
        FlowCase{"EndingAtTheWidthStays", 100, 8, {{46, 20}, {46, 20}}, {100, 20}, {{0, 0, 46, 20}, {54, 0, 46, 20}}},
        // 54 + 47 = 101 passes the width.
        FlowCase{"OnePastTheWidthWraps",
                 100,
                 8,
                 {{46, 20}, {47, 24}},
                 {100, 20 + 8 + 24},
                 {{0, 0, 46, 20}, {0, 28, 47, 24}}},
        // The spacing after the first child counts in the test: 40 + 8 + 53 = 101.
        FlowCase{"TrailingSpacingCounts", 100, 8, {{40, 10}, {53, 10}}, {100, 28}, {{0, 0, 40, 10}, {0, 18, 53, 10}}},
        FlowCase{"WideFirstChildStaysAndOverflows", 100, 8, {{150, 20}}, {100, 20}, {{0, 0, 150, 20}}},
        FlowCase{"WideLaterChildStartsALineAndOverflows",
                 100,
                 8,
                 {{30, 20}, {150, 20}, {10, 20}},
                 {100, 20 + 8 + 20 + 8 + 20},
                 {{0, 0, 30, 20}, {0, 28, 150, 20}, {0, 56, 10, 20}}},
        FlowCase{"ZeroWidthChildStillAddsSpacing",
                 100,
                 8,
                 {{0, 10}, {0, 10}, {85, 10}},
                 {100, 28},
                 {{0, 0, 0, 10}, {8, 0, 0, 10}, {0, 18, 85, 10}}},
        // A low child beside a tall one sits at the line's top; the next line starts below the tall one.
        FlowCase{"LinesAlignAtTheirTop",
                 100,
                 8,
                 {{40, 30}, {40, 10}, {40, 15}},
                 {100, 30 + 8 + 15},
                 {{0, 0, 40, 30}, {48, 0, 40, 10}, {0, 38, 40, 15}}},
        FlowCase{"NoWidthPutsAllOnOneLine",
                 std::nullopt,
                 8,
                 {{500, 20}, {600, 30}},
                 {infinity, 30},
                 {{0, 0, 500, 20}, {508, 0, 600, 30}}},
        // The reported width is the width given, however short the lines.
        FlowCase{
            "ShortLinesKeepTheGivenWidth", 300, 4, {{10, 10}, {10, 10}}, {300, 10}, {{0, 0, 10, 10}, {14, 0, 10, 10}}},
        FlowCase{"SpacingIsTheGapOfLinesToo",
                 50,
                 12,
                 {{30, 10}, {30, 10}, {30, 10}},
                 {50, 10 + 12 + 10 + 12 + 10},
                 {{0, 0, 30, 10}, {0, 22, 30, 10}, {0, 44, 30, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Called without a spacing, the second 46-wide child starts at 46 + 8 = 54, so the default gap is
// 8.
TEST(FlowLayoutTest, DefaultsToASpacingOfEight)
{
    const FlowLayout::Arrangement arrangement = FlowLayout::arrangeSubviews(100, {{46, 20}, {46, 20}});
    EXPECT_EQ(arrangement.frames.value(1).x(), 54);
    EXPECT_EQ(FlowLayout().spacing(), 8);
}
