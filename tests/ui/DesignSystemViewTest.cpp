/*
 * Loads a sample sheet that draws every design token and checks each swatch, dimension bar, shadow
 * and animation label against the values C++ reads from DesignColors, DesignShadows and fixed
 * expectations. Each test starts in the light desktop palette and resets the application palette
 * afterwards. The first test switches to the dark palette while the sheet is open, to show that
 * the colours follow the change live.
 */
#include "DesktopPalettes.h"
#include "ViewHarness.h"
#include "ui/design/DesignSystem.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

const QUrl tokenSheet(QStringLiteral("qrc:/samples/TokenSheet.qml"));

const QPalette light = lightDesktopPalette();
const QPalette dark = darkDesktopPalette();

// Each colour token by its name, as C++ reads it now.
const std::pair<const char*, QColor (*)()> colourTokens[] = {
    {"primary", &DesignColors::primary},
    {"primaryLight", &DesignColors::primaryLight},
    {"primaryDark", &DesignColors::primaryDark},
    {"recording", &DesignColors::recording},
    {"success", &DesignColors::success},
    {"warning", &DesignColors::warning},
    {"backgroundPrimary", &DesignColors::backgroundPrimary},
    {"backgroundSecondary", &DesignColors::backgroundSecondary},
    {"backgroundDark", &DesignColors::backgroundDark},
    {"backgroundGlass", &DesignColors::backgroundGlass},
    {"textPrimary", &DesignColors::textPrimary},
    {"textSecondary", &DesignColors::textSecondary},
    {"textOnDark", &DesignColors::textOnDark},
    {"glassBorder", &DesignColors::glassBorder},
    {"glassBackground", &DesignColors::glassBackground},
    {"glassShadow", &DesignColors::glassShadow},
    {"pillBackground", &DesignColors::pillBackground},
    {"pillBorder", &DesignColors::pillBorder},
};

class TokenSheetTest : public ViewTest {
protected:
    // Set before the sheet loads, so the tokens first resolve against the light palette.
    void SetUp() override { QGuiApplication::setPalette(light); }
    void TearDown() override
    {
        // Restores the default palette before the base teardown, so later tests do not inherit
        // light or dark.
        QGuiApplication::setPalette(QPalette());
        ViewTest::TearDown();
    }

    QColor colourOf(const char* item) const
    {
        // Swatches expose their colour through a "color" property; looking up a name the sheet
        // lacks fails inside harness.item.
        return harness.item(QString::fromLatin1(item))->property("color").value<QColor>();
    }

    void expectSwatchesShowTheTokens() const
    {
        // Each token is read again at check time, so the same loop checks the light values and
        // then the dark ones.
        for (const auto& [name, token] : colourTokens)
            EXPECT_EQ(colourOf(QByteArray("swatch_") + name), token()) << name;
    }
};

TEST_F(TokenSheetTest, ShowsEveryTokenAndFollowsAPaletteSwitchFromLightToDark)
{
    QQuickItem* sheet = harness.load(tokenSheet);
    ASSERT_NE(sheet, nullptr);
    {
        SCOPED_TRACE("light");
        expectSwatchesShowTheTokens();
    }
    // The sheet's background follows the palette's Window colour.
    EXPECT_EQ(sheet->property("color").value<QColor>(), light.color(QPalette::Window));
    harness.screenshot(QStringLiteral("TokenSheet"), QStringLiteral("light"));

    QGuiApplication::setPalette(dark);
    // The three tokens tied to palette roles are checked directly first: backgroundPrimary to
    // Window, backgroundSecondary to Base, textPrimary to WindowText.
    EXPECT_EQ(colourOf("swatch_backgroundPrimary"), dark.color(QPalette::Window));
    EXPECT_EQ(colourOf("swatch_backgroundSecondary"), dark.color(QPalette::Base));
    EXPECT_EQ(colourOf("swatch_textPrimary"), dark.color(QPalette::WindowText));
    EXPECT_EQ(sheet->property("color").value<QColor>(), dark.color(QPalette::Window));
    {
        SCOPED_TRACE("dark");
        expectSwatchesShowTheTokens();
    }
    harness.screenshot(QStringLiteral("TokenSheet"), QStringLiteral("dark"));
}

TEST_F(TokenSheetTest, ShowsTheDimensionsShadowsAndAnimations)
{
    ASSERT_NE(harness.load(tokenSheet), nullptr);
    // Each dimension bar is drawn four times its value wide, so spacingXS at 4 must measure 16.
    const std::pair<const char*, qreal> dimensions[] = {
        {"cornerRadiusSmall", 8}, {"cornerRadiusMedium", 12}, {"cornerRadiusLarge", 16},
        {"cornerRadiusPill", 50}, {"spacingXS", 4},           {"spacingS", 8},
        {"spacingM", 12},         {"spacingL", 16},           {"spacingXL", 20},
        {"spacingXXL", 24},       {"cardPadding", 20},        {"cardSpacing", 12},
    };
    for (const auto& [name, value] : dimensions)
        EXPECT_EQ(harness.item(QStringLiteral("dimension_") + QLatin1String(name))->width(), value * 4) << name;

    const std::pair<const char*, const ShadowToken& (*)()> shadows[] = {
        {"subtle", &DesignShadows::subtle}, {"medium", &DesignShadows::medium}, {"glow", &DesignShadows::glow}};
    for (const auto& [name, token] : shadows) {
        const QQuickItem* card = harness.item(QStringLiteral("shadow_") + QLatin1String(name));
        // Each card holds one shadow item named surfaceShadow, found inside that card only.
        const QQuickItem* shadow = harness.item(QStringLiteral("surfaceShadow"), card);
        EXPECT_EQ(shadow->property("color").value<QColor>(), token().color) << name;
        EXPECT_EQ(shadow->property("glowRadius").toReal(), token().radius) << name;
        EXPECT_EQ(shadow->x(), token().x) << name;
        EXPECT_EQ(shadow->y(), token().y) << name;
    }

    // Each animation label gives its name and duration in milliseconds.
    EXPECT_EQ(harness.item(QStringLiteral("animation_standard"))->property("text").toString(),
              QStringLiteral("standard 300 ms"));
    EXPECT_EQ(harness.item(QStringLiteral("animation_spring"))->property("text").toString(),
              QStringLiteral("spring 628 ms"));
}

} // namespace
