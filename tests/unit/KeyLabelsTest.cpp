#include "core/KeyLabels.h"

#include "core/HotkeyPreset.h"
#include "platform/KeyEventMonitor.h"

#include <gtest/gtest.h>

// Keys are named to the user as a Linux keyboard names them, while the settings keep their own units.
namespace {

struct HotkeyLabelCase {
    const char* name;
    quint16 keyCode;
    quint64 modifiers;
    const char* label;
};

class KeyLabelsHotkeyTest : public ::testing::TestWithParam<HotkeyLabelCase> {};

constexpr quint64 control = KeyEvent::controlFlag;
constexpr quint64 option = KeyEvent::optionFlag;
constexpr quint64 shift = KeyEvent::shiftFlag;
constexpr quint64 command = KeyEvent::commandFlag;
constexpr quint16 fn = KeyEvent::functionKeyCode;
constexpr quint16 space = KeyEvent::spaceKeyCode;

} // namespace

TEST_P(KeyLabelsHotkeyTest, NamesTheKeysAsThisDesktopDoes)
{
    const HotkeyLabelCase& c = GetParam();
    EXPECT_EQ(KeyLabels::hotkey(c.keyCode, c.modifiers), QString::fromUtf8(c.label));
}

INSTANTIATE_TEST_SUITE_P(
    Hotkeys, KeyLabelsHotkeyTest,
    ::testing::Values(
        // The key X11 hears for the hotkey key that the settings call Fn.
        HotkeyLabelCase{"FnPreset", fn, 0, "Right Ctrl"}, HotkeyLabelCase{"OptionSpace", space, option, "Alt Space"},
        HotkeyLabelCase{"ControlSpace", space, control, "Ctrl Space"},
        HotkeyLabelCase{"CommandSpace", space, command, "Super Space"},
        // Combinations only an edited settings file holds: modifiers in one order, unknown bits left out.
        HotkeyLabelCase{"AllModifiers", space, command | shift | option | control, "Ctrl Alt Shift Super Space"},
        HotkeyLabelCase{"FunctionAndUnknownBitsUnnamed", space, KeyEvent::functionFlag | 0x1 | option, "Alt Space"},
        HotkeyLabelCase{"ModifierWithTheFnKey", fn, option, "Alt Right Ctrl"},
        HotkeyLabelCase{"OtherKey", 12, command, "Super Key 12"}, HotkeyLabelCase{"SpaceAlone", space, 0, "Space"}),
    [](const auto& info) { return info.param.name; });

TEST(KeyLabelsTest, NamesEachModifierAndNoOtherBit)
{
    EXPECT_EQ(KeyLabels::modifier(KeyEvent::controlFlag), "Ctrl");
    EXPECT_EQ(KeyLabels::modifier(KeyEvent::optionFlag), "Alt");
    EXPECT_EQ(KeyLabels::modifier(KeyEvent::shiftFlag), "Shift");
    EXPECT_EQ(KeyLabels::modifier(KeyEvent::commandFlag), "Super");
    EXPECT_EQ(KeyLabels::modifier(KeyEvent::functionFlag), "");
    EXPECT_EQ(KeyLabels::modifier(KeyEvent::controlFlag | KeyEvent::optionFlag), "");
    EXPECT_EQ(KeyLabels::shortcut(KeyEvent::commandFlag, "1"), "Super 1");
    EXPECT_EQ(KeyLabels::shortcut(KeyEvent::controlFlag, ","), "Ctrl ,");
    // The program's Command-V is sent as Ctrl+V here.
    EXPECT_EQ(KeyLabels::pasteModifier(), "Ctrl");
}

// The presets keep the stored units that existing settings files hold, under the desktop's names.
TEST(KeyLabelsTest, PresetsKeepTheirStoredValuesUnderTheDesktopsNames)
{
    const QList<HotkeyPreset> expected = {{"Right Ctrl", fn, 0},
                                          {"Alt Space", space, 0x80000},
                                          {"Ctrl Space", space, 0x40000},
                                          {"Super Space", space, 0x100000}};
    EXPECT_EQ(HotkeyPreset::presets(), expected);
}
