#include "SymbolNames.h"
#include "ViewHarness.h"
#include "ui/design/DesignColors.h"
#include "ui/design/SymbolFont.h"

#include <gtest/gtest.h>

namespace {

class SymbolIconViewTest : public ViewTest {};

QString glyphOf(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

TEST_F(SymbolIconViewTest, DrawsEveryNameInUse)
{
    const QStringList names = symbolNamesInUse();
    ASSERT_NE(harness.load(QUrl(QStringLiteral("qrc:/samples/SymbolSheet.qml")), {{QStringLiteral("names"), names}}),
              nullptr);
    for (const QString& name : names) {
        QQuickItem* icon = harness.item(QStringLiteral("symbol_") + name);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->implicitWidth(), 24) << name.toStdString();
        EXPECT_EQ(icon->implicitHeight(), 24) << name.toStdString();
        EXPECT_EQ(harness.item(QStringLiteral("symbolGlyph"), icon)->property("text").toString(),
                  glyphOf(SymbolFont::codePoint(name)))
            << name.toStdString();
    }
    harness.screenshot(QStringLiteral("SymbolSheet"), QStringLiteral("all"));
}

// The pixels of `image` inside `area` that are drawn in `colour`, and the box around them.
std::pair<int, QRect> inkIn(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y).rgb() == colour.rgb()) {
                ++count;
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return {count, bounds};
}

TEST_F(SymbolIconViewTest, DrawsTheGlyphInItsColourAndSizeCentredOnItsSquare)
{
    ASSERT_NE(harness.load(QUrl(QStringLiteral("qrc:/samples/SymbolIconSample.qml"))), nullptr);
    const QImage image = harness.grab();
    harness.screenshot(QStringLiteral("SymbolIcon"), QStringLiteral("sizes"));

    const QQuickItem* mic = harness.item(QStringLiteral("mic"));
    EXPECT_EQ(mic->width(), 48);
    EXPECT_EQ(mic->height(), 48);
    const QRect square = mic->mapRectToScene(QRectF(0, 0, 48, 48)).toRect();
    const auto [pixels, bounds] = inkIn(image, square, DesignColors::recording());
    EXPECT_GT(pixels, 200);
    EXPECT_NEAR(bounds.center().x(), square.center().x(), 3);
    EXPECT_NEAR(bounds.center().y(), square.center().y(), 3);
    // Nothing of it falls outside its square.
    EXPECT_TRUE(square.contains(inkIn(image, image.rect(), DesignColors::recording()).second));

    // A name without a glyph draws the fallback, and is reported: the one warning of this view.
    const QQuickItem* unknown = harness.item(QStringLiteral("unknown"));
    EXPECT_EQ(harness.item(QStringLiteral("symbolGlyph"), unknown)->property("text").toString(),
              glyphOf(SymbolFont::fallbackCodePoint()));
    EXPECT_EQ(harness.warnings(), QStringList{"SymbolFont: no symbol is named \"no.such.symbol\""});
    harness.clearWarnings();

    // Without a size or colour of its own a symbol takes the body text size and the text colour.
    const QQuickItem* plain = harness.item(QStringLiteral("plain"));
    EXPECT_EQ(plain->implicitWidth(), 13);
    EXPECT_EQ(plain->property("color").value<QColor>(), DesignColors::textPrimary());
}

} // namespace
