/*
 * Tests the design tokens: fixed colours, colours taken from the application palette, dimensions,
 * shadows and animation curves. Each is read through its static accessor and through the matching
 * property of the objects that DesignSystem gives to views. Palette colours are checked against
 * light and dark desktop palettes set on QGuiApplication, and one palette change must announce
 * paletteChanged once. Spring curves are checked against the overshoot of a damped spring.
 */
#include "ui/design/DesignSystem.h"

#include "DesktopPalettes.h"

#include <QGuiApplication>
#include <QSignalSpy>

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// Builds an opaque colour and then sets its alpha as a fraction, the form in which expected token
// opacities are written.
QColor rgba(int red, int green, int blue, double alpha)
{
    QColor color = QColor::fromRgb(red, green, blue);
    color.setAlphaF(float(alpha));
    return color;
}

// Channels must match exactly but alpha only within 1e-4, so an opacity such as 0.3 given as a
// fraction still matches.
void expectColor(const QColor& actual, const QColor& expected)
{
    EXPECT_EQ(actual.red(), expected.red());
    EXPECT_EQ(actual.green(), expected.green());
    EXPECT_EQ(actual.blue(), expected.blue());
    EXPECT_NEAR(actual.alphaF(), expected.alphaF(), 1e-4);
}

// Pairs the token's view property name with its static accessor and expected colour; the name also
// serves as the test case name.
struct FixedColour {
    const char* name;
    QColor (*token)();
    QColor expected;
};

class FixedColourTokenTest : public ::testing::TestWithParam<FixedColour> {};

TEST_P(FixedColourTokenTest, HasItsValueAndKeepsIt)
{
    const FixedColour& c = GetParam();
    expectColor(c.token(), c.expected);
    // Two reads give equal colours, so the token does not vary between calls.
    EXPECT_EQ(c.token(), c.token());
    // The view property reads the same token.
    DesignSystem design;
    // The name must match a property of the colours object for this read to find the token.
    expectColor(design.colors()->property(c.name).value<QColor>(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, FixedColourTokenTest,
    ::testing::Values(FixedColour{"primary", &DesignColors::primary, rgba(77, 101, 255, 1)},
                      FixedColour{"primaryLight", &DesignColors::primaryLight, rgba(123, 143, 255, 1)},
                      FixedColour{"primaryDark", &DesignColors::primaryDark, rgba(58, 79, 204, 1)},
                      FixedColour{"recording", &DesignColors::recording, rgba(255, 69, 58, 1)},
                      FixedColour{"success", &DesignColors::success, rgba(48, 209, 88, 1)},
                      FixedColour{"warning", &DesignColors::warning, rgba(255, 159, 10, 1)},
                      FixedColour{"backgroundDark", &DesignColors::backgroundDark, rgba(28, 28, 30, 1)},
                      FixedColour{"textOnDark", &DesignColors::textOnDark, rgba(255, 255, 255, 1)},
                      FixedColour{"glassBorder", &DesignColors::glassBorder, rgba(255, 255, 255, 0.3)},
                      FixedColour{"glassShadow", &DesignColors::glassShadow, rgba(0, 0, 0, 0.1)},
                      FixedColour{"pillBackground", &DesignColors::pillBackground, rgba(28, 28, 30, 0.95)},
                      FixedColour{"pillBorder", &DesignColors::pillBorder, rgba(255, 255, 255, 0.1)}),
    [](const ::testing::TestParamInfo<FixedColour>& info) { return std::string(info.param.name); });

// The application's palette as a desktop in light or dark appearance would set it.
class SystemColourTest : public ::testing::Test {
protected:
    // Each test starts from the light palette and puts back the default palette afterwards, so no
    // later test sees a leftover palette.
    void SetUp() override { QGuiApplication::setPalette(light); }
    void TearDown() override { QGuiApplication::setPalette(QPalette()); }

    const QPalette light = lightDesktopPalette();
    const QPalette dark = darkDesktopPalette();
};

// Window-based tokens take the window colour, at alpha 0.7 or 0.75 for the glass ones, and
// secondary text is window text at half alpha; the tokens are read at call time, so they follow
// whichever palette is set.
void expectSystemColours(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    expectColor(DesignColors::backgroundPrimary(), window);
    expectColor(DesignColors::backgroundSecondary(), palette.color(QPalette::Base));
    expectColor(DesignColors::backgroundGlass(), rgba(window.red(), window.green(), window.blue(), 0.7));
    expectColor(DesignColors::glassBackground(), rgba(window.red(), window.green(), window.blue(), 0.75));
    expectColor(DesignColors::textPrimary(), text);
    expectColor(DesignColors::textSecondary(), rgba(text.red(), text.green(), text.blue(), 0.5));
}

TEST_F(SystemColourTest, FollowTheDesktopPaletteFromLightToDark)
{
    DesignSystem design;
    // The spy is made before the palette change so that exactly one signal per change can be
    // counted.
    QSignalSpy announced(design.colors(), &DesignColors::paletteChanged);
    {
        SCOPED_TRACE("light");
        expectSystemColours(light);
    }

    QGuiApplication::setPalette(dark);
    EXPECT_EQ(announced.count(), 1);
    {
        SCOPED_TRACE("dark");
        expectSystemColours(dark);
    }
    expectColor(design.colors()->property("backgroundPrimary").value<QColor>(), dark.color(QPalette::Window));
    // The fixed colours stay as they are.
    expectColor(DesignColors::primary(), rgba(77, 101, 255, 1));
}

TEST_F(SystemColourTest, AColourAtAnOpacityMultipliesTheOpacityItHas)
{
    // Opacities multiply: alpha 0.5 taken to 0.5 gives 0.25, not 0.5.
    expectColor(DesignColors::withOpacity(rgba(10, 20, 30, 0.5), 0.5), rgba(10, 20, 30, 0.25));
}

TEST(DimensionTokenTest, HaveTheirValues)
{
    DesignSystem design;
    const QObject* dimensions = design.dimensions();
    // Each name must be a property of the dimensions object; a missing one reads as 0 and fails.
    const std::pair<const char*, qreal> expected[] = {
        {"cornerRadiusSmall", 8}, {"cornerRadiusMedium", 12}, {"cornerRadiusLarge", 16},
        {"cornerRadiusPill", 50}, {"spacingXS", 4},           {"spacingS", 8},
        {"spacingM", 12},         {"spacingL", 16},           {"spacingXL", 20},
        {"spacingXXL", 24},       {"cardPadding", 20},        {"cardSpacing", 12},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(dimensions->property(name).toReal(), value) << name;
}

TEST(ShadowTokenTest, HaveTheirColourRadiusAndOffset)
{
    // Every shadow falls straight down, with x at 0 and its own y offset.
    const auto expectShadow = [](const ShadowToken& shadow, const QColor& color, qreal radius, qreal y) {
        expectColor(shadow.color, color);
        EXPECT_EQ(shadow.radius, radius);
        EXPECT_EQ(shadow.x, 0);
        EXPECT_EQ(shadow.y, y);
    };
    expectShadow(DesignShadows::subtle(), rgba(0, 0, 0, 0.04), 8, 2);
    expectShadow(DesignShadows::medium(), rgba(0, 0, 0, 0.08), 16, 4);
    // The glow is the primary colour at 0.3 opacity with no offset.
    expectShadow(DesignShadows::glow(), DesignColors::withOpacity(DesignColors::primary(), 0.3), 20, 0);

    DesignSystem design;
    // The property carries the whole ShadowToken in a QVariant, and it compares equal to the
    // static token.
    EXPECT_EQ(design.shadows()->property("medium").value<ShadowToken>(), DesignShadows::medium());
}

TEST(AnimationTokenTest, EaseInOutTokensRunTheirDurationsOnTheDesktopCurve)
{
    EXPECT_EQ(DesignAnimations::quick().duration, 150);
    EXPECT_EQ(DesignAnimations::standard().duration, 300);
    EXPECT_EQ(DesignAnimations::smooth().duration, 400);
    for (const AnimationToken* token :
         {&DesignAnimations::quick(), &DesignAnimations::standard(), &DesignAnimations::smooth()}) {
        const QEasingCurve& curve = token->easing;
        EXPECT_EQ(curve.type(), QEasingCurve::BezierSpline);
        // A symmetric curve reaches halfway at half the time, and its quarter points mirror each
        // other, 0.1291 and 0.8709 summing to 1.
        EXPECT_NEAR(curve.valueForProgress(0.5), 0.5, 1e-3);
        // Slow at both ends: a quarter of the time covers about an eighth of the way.
        EXPECT_NEAR(curve.valueForProgress(0.25), 0.1291, 2e-3);
        EXPECT_NEAR(curve.valueForProgress(0.75), 0.8709, 2e-3);
    }
}

struct SpringCase {
    const AnimationToken* token;
    double dampingFraction;
    int settlingMs;
};

TEST(AnimationTokenTest, SpringsOvershootByTheirDampingAndSettleExactly)
{
    // A spring released at rest overshoots by exp(-pi * zeta / sqrt(1 - zeta^2)) of the way.
    for (const SpringCase& c :
         {SpringCase{&DesignAnimations::spring(), 0.7, 628}, SpringCase{&DesignAnimations::springBouncy(), 0.6, 916}}) {
        SCOPED_TRACE(c.dampingFraction);
        EXPECT_EQ(c.token->duration, c.settlingMs);
        const QEasingCurve& curve = c.token->easing;
        // The curve starts at exactly 0 and ends at exactly 1, so the token's duration ends on the
        // target.
        EXPECT_EQ(curve.valueForProgress(0), 0);
        EXPECT_EQ(curve.valueForProgress(1), 1);
        double peak = 0;
        for (int step = 0; step <= 1000; ++step)
            peak = std::max(peak, curve.valueForProgress(step / 1000.0));
        const double zeta = c.dampingFraction;
        // With zeta 0.7 the formula gives about 0.046, and with 0.6 about 0.095; the peak is found
        // by sampling the curve at 1001 evenly spaced points.
        EXPECT_NEAR(peak - 1, std::exp(-M_PI * zeta / std::sqrt(1 - zeta * zeta)), 2e-3);
    }
}

TEST(AnimationTokenTest, TheViewPropertiesCarryTheTokens)
{
    DesignSystem design;
    // The property carries the whole token in a QVariant, so both duration and easing read back
    // equal.
    const auto token = design.animations()->property("spring").value<AnimationToken>();
    EXPECT_EQ(token.duration, DesignAnimations::spring().duration);
    EXPECT_EQ(token.easing, DesignAnimations::spring().easing);
}

} // namespace
