#include "ui/design/SymbolFont.h"

#include "SymbolNames.h"

#include <QFile>
#include <QPainterPath>
#include <QRawFont>
#include <QSet>

#include <gtest/gtest.h>
#include <string>

namespace {

// The embedded font as the program carries it, read without the font database.
const QRawFont& embeddedFont()
{
    static const QRawFont font = [] {
        QFile file(SymbolFont::resourcePath());
        return file.open(QIODevice::ReadOnly) ? QRawFont(file.readAll(), 24) : QRawFont();
    }();
    return font;
}

// A glyph of the font that draws something.
void expectInkedGlyph(char32_t codePoint)
{
    const QRawFont& font = embeddedFont();
    ASSERT_TRUE(font.isValid());
    EXPECT_TRUE(font.supportsCharacter(codePoint)) << std::hex << quint32(codePoint);
    const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&codePoint, 1));
    ASSERT_EQ(glyphs.size(), 1);
    EXPECT_NE(glyphs.first(), 0u) << std::hex << quint32(codePoint);
    EXPECT_FALSE(font.pathForGlyph(glyphs.first()).isEmpty()) << std::hex << quint32(codePoint);
}

class SymbolNameTest : public ::testing::TestWithParam<QString> {};

TEST_P(SymbolNameTest, MapsToADrawnGlyphOfTheEmbeddedFont)
{
    const QString& name = GetParam();
    EXPECT_TRUE(SymbolFont::hasSymbol(name));
    EXPECT_NE(SymbolFont::codePoint(name), SymbolFont::fallbackCodePoint());
    expectInkedGlyph(SymbolFont::codePoint(name));
}

INSTANTIATE_TEST_SUITE_P(NamesInUse, SymbolNameTest, ::testing::ValuesIn(symbolNamesInUse()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return QString(info.param).replace(u'.', u'_').toStdString();
                         });

// Glyphs of the font that signal a fault: an exclamation mark, a warning triangle, an alert badge.
const QSet<char32_t>& alertGlyphs()
{
    static const QSet<char32_t> glyphs{
        0xe000, // error
        0xe001, // error_outline
        0xe002, // warning
        0xe004, // notification_important
        0xe031, // new_releases
        0xe160, // report
        0xe51d, // running_with_errors
        0xe624, // sim_card_alert
        0xe626, // sms_failed
        0xe629, // sync_problem
        0xe645, // priority_high
        0xe7cc, // apps_outage
        0xe8b2, // report_problem
        0xe99a, // dangerous
        0xebe9, // crisis_alert
        0xf012, // gpp_bad
        0xf014, // gpp_maybe
        0xf052, // report_gmailerrorred
        0xf057, // sd_card_alert
        0xf083, // warning_amber
    };
    return glyphs;
}

TEST(SymbolFontTest, OnlyAWarningSymbolDrawsAnAlertGlyph)
{
    const QStringList warnings{QStringLiteral("exclamationmark.triangle.fill")};
    for (const QString& name : symbolNamesInUse())
        EXPECT_EQ(alertGlyphs().contains(SymbolFont::codePoint(name)), warnings.contains(name)) << name.toStdString();
}

TEST(SymbolFontTest, AnUnknownNameDrawsTheFallbackGlyph)
{
    for (const QString& name : {QString(), QStringLiteral("mic"), QStringLiteral("MIC.FILL"),
                                QStringLiteral("mic.fill "), QStringLiteral("no.such.symbol")}) {
        EXPECT_FALSE(SymbolFont::hasSymbol(name)) << name.toStdString();
        EXPECT_EQ(SymbolFont::codePoint(name), SymbolFont::fallbackCodePoint()) << name.toStdString();
    }
    expectInkedGlyph(SymbolFont::fallbackCodePoint());
}

TEST(SymbolFontTest, TheFontIsAddedUnderItsFamilyName)
{
    EXPECT_EQ(SymbolFont::family(), QStringLiteral("Material Icons"));
    SymbolFont font;
    EXPECT_EQ(font.glyph(QStringLiteral("mic.fill")), QString(QChar(0xe029)));
}

struct Ink {
    int pixels = 0;
    int tinted = 0;
    QRect bounds;
};

Ink inkOf(const QImage& image, const QColor& tint)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            ++ink.pixels;
            ink.bounds |= QRect(x, y, 1, 1);
            if (pixel.alpha() == 255 && pixel.rgb() == tint.rgb())
                ++ink.tinted;
        }
    }
    return ink;
}

TEST(SymbolFontTest, TrayImagesAreTheGlyphInTheTintCentredOnASquare)
{
    const QColor red(255, 59, 48);
    const QImage image = SymbolFont::image(u"mic.fill", red, 48);
    ASSERT_EQ(image.size(), QSize(48, 48));
    const Ink ink = inkOf(image, red);
    EXPECT_GT(ink.tinted, 100);
    EXPECT_LT(ink.pixels, 48 * 48 / 2);
    EXPECT_NEAR(ink.bounds.center().x(), 24, 2);
    EXPECT_NEAR(ink.bounds.center().y(), 24, 2);

    // Two symbols give two different pictures; an unknown name still draws something.
    EXPECT_NE(SymbolFont::image(u"waveform", red, 48), image);
    EXPECT_GT(inkOf(SymbolFont::image(u"no.such.symbol", red, 48), red).tinted, 0);

    const QIcon icon = SymbolFont::icon(u"waveform", Qt::black);
    EXPECT_EQ(icon.availableSizes().size(), 6);
    EXPECT_FALSE(icon.pixmap(22, 22).isNull());
}

} // namespace
