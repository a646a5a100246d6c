/*
 * Checks that MenuRowLook picks a popover row's colours and its trailing mark from its hover,
 * selection and shortcut flags and from the application palette. The parameterized test runs all
 * eight flag combinations under a light palette with a fixed highlight and compares every colour
 * accessor. A second test counts lookChanged across an icon tint, a hover, a reset and a palette
 * switch. Both tests set the process-wide palette, so each puts the default palette back when it
 * finishes.
 */
#include "ui/statusitem/MenuRowLook.h"

#include "DesktopPalettes.h"
#include "ui/design/DesignColors.h"

#include <QGuiApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <string>

namespace {

// Goes through DesignColors::withOpacity so the expected colour is derived the same way as the
// look's; the default opacity of 1 gives opaque white.
QColor white(double opacity = 1)
{
    return DesignColors::withOpacity(Qt::white, opacity);
}

// A popover row's colours and trailing mark for each combination of its flags.
struct RowCase {
    // Becomes the generated test name, so it has to be unique and made only of letters, digits and
    // underscores.
    const char* name;
    bool isHovered;
    bool isSelected;
    bool hasShortcut;
    // An expected result rather than an input: the test sets only the other three flags.
    bool showsCheckmark;
};

class MenuRowLookTest : public ::testing::TestWithParam<RowCase> {
protected:
    void SetUp() override
    {
        // A fixed highlight lets the hovered case compare against an exact colour instead of
        // whatever the light palette holds.
        QPalette palette = lightDesktopPalette();
        palette.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
        QGuiApplication::setPalette(palette);
    }
    // Without this reset the next test would inherit the light palette with the custom highlight.
    void TearDown() override { QGuiApplication::setPalette(QPalette()); }
};

TEST_P(MenuRowLookTest, DrawsTheHighlightAndTheTrailingMarkForItsFlags)
{
    const RowCase& c = GetParam();
    MenuRowLook look;
    look.setIsHovered(c.isHovered);
    look.setIsSelected(c.isSelected);
    look.setHasShortcut(c.hasShortcut);

    // In the cases below the checkmark shows only when the row is selected and has no shortcut,
    // whether or not it is hovered.
    EXPECT_EQ(look.showsCheckmark(), c.showsCheckmark);
    if (c.isHovered) {
        EXPECT_EQ(look.highlightColor(), QColor(0x30, 0x8c, 0xc6));
        EXPECT_EQ(look.symbolColor(), white());
        EXPECT_EQ(look.titleColor(), white());
        EXPECT_EQ(look.checkmarkColor(), white());
        EXPECT_EQ(look.shortcutColor(), white(0.8));
    } else {
        // Only full transparency is required here; the colour's RGB channels are not checked.
        EXPECT_EQ(look.highlightColor().alpha(), 0);
        EXPECT_EQ(look.symbolColor(), DesignColors::textSecondary());
        EXPECT_EQ(look.titleColor(), QColor(Qt::black));
        EXPECT_EQ(look.checkmarkColor(), QColor(0x63, 0x66, 0xf1));
        EXPECT_EQ(look.shortcutColor(), DesignColors::textSecondary());
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, MenuRowLookTest,
                         ::testing::Values(RowCase{"Plain", false, false, false, false},
                                           RowCase{"Selected", false, true, false, true},
                                           RowCase{"WithShortcut", false, false, true, false},
                                           // The hint wins over the checkmark.
                                           RowCase{"SelectedWithShortcut", false, true, true, false},
                                           RowCase{"Hovered", true, false, false, false},
                                           RowCase{"HoveredSelected", true, true, false, true},
                                           RowCase{"HoveredWithShortcut", true, false, true, false},
                                           RowCase{"HoveredSelectedWithShortcut", true, true, true, false}),
                         [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(MenuRowLookColourTest, ASceneTintShowsUntilHoveredAndTheDefaultFollowsThePalette)
{
    QGuiApplication::setPalette(lightDesktopPalette());
    MenuRowLook look;
    // Each of the four calls below changes the look once (tint, hover on, hover off, reset), so
    // the spy should see exactly four emissions.
    QSignalSpy changes(&look, &MenuRowLook::lookChanged);
    EXPECT_EQ(look.symbolColor(), DesignColors::textSecondary());
    look.setIconColor(MenuRowLook::selectionTint());
    EXPECT_EQ(look.symbolColor(), QColor(0x63, 0x66, 0xf1));
    look.setIsHovered(true);
    EXPECT_EQ(look.symbolColor(), white());
    look.setIsHovered(false);
    // Resetting puts the symbol colour back on the palette-derived default, which the dark-palette
    // check below depends on.
    look.resetIconColor();
    EXPECT_EQ(changes.size(), 4);

    // A switch to the dark appearance re-announces the look in the new colours.
    QGuiApplication::setPalette(darkDesktopPalette());
    // The palette switch alone adds one emission, so the look reacts to application palette
    // changes without any setter being called.
    EXPECT_EQ(changes.size(), 5);
    EXPECT_EQ(look.titleColor(), QColor(Qt::white));
    // After the reset the symbol follows the dark palette: half-opacity white instead of the light
    // palette's textSecondary.
    EXPECT_EQ(look.symbolColor(), DesignColors::withOpacity(Qt::white, 0.5));
    QGuiApplication::setPalette(QPalette());
}

} // namespace
