#include "ui/design/Color.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct HexCase {
    const char* name;
    const char16_t* text;
    int red;
    int green;
    int blue;
    int alpha;
};

class ColorHexTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorHexTest, GivesTheChannelsOfTheText)
{
    const HexCase& c = GetParam();
    const QColor color = Color::fromHex(QStringView(c.text));
    EXPECT_EQ(color.spec(), QColor::Rgb);
    EXPECT_EQ(color.red(), c.red);
    EXPECT_EQ(color.green(), c.green);
    EXPECT_EQ(color.blue(), c.blue);
    EXPECT_EQ(color.alpha(), c.alpha);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ColorHexTest,
    ::testing::Values(
        // Six digits, however they are dressed.
        HexCase{"NumberSign", u"#FF453A", 255, 69, 58, 255}, HexCase{"Bare", u"FF453A", 255, 69, 58, 255},
        HexCase{"LowerCase", u"ff453a", 255, 69, 58, 255}, HexCase{"BlanksAround", u"  FF453A \t\n", 255, 69, 58, 255},
        HexCase{"PunctuationAround", u"(#FF453A);", 255, 69, 58, 255},
        HexCase{"SymbolsAroundOutsideTheBasicPlane", u"\U0001F3A8FF453A\U0001F3A8", 255, 69, 58, 255},
        // Three digits double each digit; eight put the alpha first.
        HexCase{"ThreeWhite", u"FFF", 255, 255, 255, 255}, HexCase{"ThreeRed", u"F00", 255, 0, 0, 255},
        HexCase{"ThreeOrange", u"F80", 255, 136, 0, 255}, HexCase{"EightHalfRed", u"80FF0000", 255, 0, 0, 128},
        HexCase{"EightTransparent", u"00FFFFFF", 255, 255, 255, 0},
        // Any other count is opaque black.
        HexCase{"Empty", u"", 0, 0, 0, 255}, HexCase{"LoneNumberSign", u"#", 0, 0, 0, 255},
        HexCase{"OnlyBlanks", u"   ", 0, 0, 0, 255}, HexCase{"OneDigit", u"F", 0, 0, 0, 255},
        HexCase{"TwoDigits", u"FF", 0, 0, 0, 255}, HexCase{"FourDigits", u"FFFF", 0, 0, 0, 255},
        HexCase{"FiveDigits", u"FF453", 0, 0, 0, 255}, HexCase{"SevenDigits", u"FF453A0", 0, 0, 0, 255},
        HexCase{"NineDigits", u"FF453A001", 0, 0, 0, 255}, HexCase{"TenDigits", u"FF453A0011", 0, 0, 0, 255},
        HexCase{"SeventeenDigits", u"FFFFFFFFFFFFFFFFF", 0, 0, 0, 255},
        // Characters inside the text count, and reading stops at the first that is not a digit.
        HexCase{"DigitsStopAfterFive", u"12345G", 1, 35, 69, 255}, HexCase{"NoLeadingDigit", u"GGGGGG", 0, 0, 0, 255},
        HexCase{"ThreeWithLetterLast", u"FFZ", 0, 255, 255, 255}, HexCase{"BlankInside", u"F F", 0, 0, 255, 255},
        HexCase{"DashInsideMakesSeven", u"#FF-453A", 0, 0, 0, 255},
        HexCase{"EightWithBlanksInside", u"FF 45 3A", 0, 0, 255, 0},
        // A 0x prefix is read and counted.
        HexCase{"PrefixThree", u"0xF", 0, 0, 255, 255}, HexCase{"PrefixUpperSix", u"0X1234", 0, 18, 52, 255},
        HexCase{"PrefixEight", u"0x123456", 18, 52, 86, 0}, HexCase{"PrefixFour", u"0xFF", 0, 0, 0, 255},
        HexCase{"PrefixWithoutDigits", u"0xZZZZ", 0, 0, 0, 255},
        // Letters and digits of other scripts count as characters but are not hexadecimal digits.
        HexCase{"NonAsciiLetters", u"\u00C4\u00D6\u00DC", 0, 0, 0, 255},
        HexCase{"NonAsciiLetterLast", u"FF\u00E4", 0, 255, 255, 255},
        HexCase{"FullWidthDigits", u"\uFF26\uFF26\uFF26", 0, 0, 0, 255},
        HexCase{"ArabicIndicDigits", u"\u0661\u0662\u0663", 0, 0, 0, 255},
        HexCase{"LetterOutsideTheBasicPlane", u"\U0001D400BC", 0, 0, 0, 255},
        // A mark belongs to the letter before it, and marks are not trimmed.
        HexCase{"CombiningMarkAtTheEnd", u"FF453A\u0301", 255, 69, 58, 255},
        HexCase{"EnclosingMarkAtTheEnd", u"FF453A\u20DD", 255, 69, 58, 255},
        HexCase{"CombiningMarkAtTheStart", u"\u0301FF453A", 0, 0, 0, 255},
        HexCase{"CombiningMarkAfterNumberSign", u"#\u0301F80", 0, 0, 0, 255},
        HexCase{"FlagInsideIsOneCharacter", u"F\U0001F1E9\U0001F1EAF", 0, 0, 15 * 17, 255},
        HexCase{"LoneSurrogateAtTheEnd", u"F80\xD800", 255, 136, 0, 255}),
    [](const ::testing::TestParamInfo<HexCase>& info) { return std::string(info.param.name); });

TEST(ColorHexFromQmlTest, TheSingletonConvertsTheSameWay)
{
    Color color;
    EXPECT_EQ(color.hex(QStringLiteral("#6366f1")), QColor::fromRgb(0x63, 0x66, 0xf1));
    EXPECT_EQ(color.hex(QStringLiteral("bogus")), QColor(Qt::black));
}

// Black on white is the most, 21:1; a colour on itself the least, 1:1. Text wants 4.5:1, and #767676
// is the lightest grey that reaches it on white.
TEST(ColorContrastTest, MeasuresAsTheAccessibilityGuidelinesDo)
{
    EXPECT_DOUBLE_EQ(Color::contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(Color::contrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(Color::contrastRatio(QColor(0x2b, 0x2b, 0x2b), QColor(0x2b, 0x2b, 0x2b)), 1.0);
    EXPECT_NEAR(Color::contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    EXPECT_NEAR(Color::contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    // Black on a dark panel; the channels weigh as the eye sees them (green brightest, blue darkest).
    EXPECT_NEAR(Color::contrastRatio(Qt::black, QColor(0x2b, 0x2b, 0x2b)), 1.48, 0.01);
    EXPECT_NEAR(Color::contrastRatio(Qt::black, QColor(0, 255, 0)), 15.3, 0.05);
    EXPECT_NEAR(Color::contrastRatio(Qt::black, QColor(0, 0, 255)), 2.44, 0.01);
}

} // namespace
