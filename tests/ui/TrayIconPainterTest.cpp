#include "app/TrayIconPainter.h"

#include "DesktopPalettes.h"
#include "StandOut.h"
#include "shell/StatusIcon.h"
#include "ui/design/SymbolFont.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>
#include <string>

namespace {

// The application's palette, whose text colour the plain icon starts from, and a panel, which the
// icon cannot ask for its colour.
struct PaletteOnPanel {
    const char* name;
    QPalette palette;
    QColor panel;
};

void PrintTo(const PaletteOnPanel& c, std::ostream* out)
{
    *out << c.name;
}

class TrayIconPainterTest : public ::testing::TestWithParam<PaletteOnPanel> {
protected:
    void SetUp() override { QGuiApplication::setPalette(GetParam().palette); }
    void TearDown() override { QGuiApplication::setPalette(saved); }

    QPalette saved = QGuiApplication::palette();
};

// The icon as the panel shows it: drawn over the panel's colour at a size the tray asks for.
QImage onPanel(const QIcon& icon, int size, const QColor& panel)
{
    QImage picture(size, size, QImage::Format_RGB32);
    picture.fill(panel);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, icon.pixmap(size, size));
    return picture;
}

// At every size of a tray, also a doubled one on a high-density screen, the plain waveform shows its
// shape on the panel: a good part of it stands out at least 3:1.
TEST_P(TrayIconPainterTest, ThePlainIconStandsOutFromThePanel)
{
    const QColor& panel = GetParam().panel;
    const QIcon icon = TrayIconPainter::icon(StatusIcon::dictationLook(false));
    for (const int size : {16, 22, 24, 32, 44, 48}) {
        const StandOut seen = standOut(onPanel(icon, size, panel), panel, 3.0);
        EXPECT_GE(seen.most, 3.0) << size << " px";
        EXPECT_GE(seen.pixels, size * size / 8) << size << " px, at most " << seen.most << ":1";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, TrayIconPainterTest,
    ::testing::Values(PaletteOnPanel{"LightDesktopDarkPanel", lightDesktopPalette(), QColor(0x2b, 0x2b, 0x2b)},
                      PaletteOnPanel{"LightDesktopLightPanel", lightDesktopPalette(), QColor(0xe8, 0xe8, 0xe8)},
                      PaletteOnPanel{"LightDesktopGreyPanel", lightDesktopPalette(), QColor(0x77, 0x77, 0x77)},
                      PaletteOnPanel{"DarkDesktopDarkPanel", darkDesktopPalette(), QColor(0x2b, 0x2b, 0x2b)},
                      PaletteOnPanel{"DarkDesktopLightPanel", darkDesktopPalette(), QColor(0xe8, 0xe8, 0xe8)},
                      // A theme with grey text on a panel of that grey: the text colour alone would vanish.
                      PaletteOnPanel{
                          "GreyTextGreyPanel",
                          desktopPalette(QColor(0x60, 0x60, 0x60), QColor(0x50, 0x50, 0x50), QColor(0x90, 0x90, 0x90)),
                          QColor(0x90, 0x90, 0x90)}),
    [](const auto& info) { return std::string(info.param.name); });

// The green and the red of the states are the symbol alone in its tint, without a rim.
TEST(TrayIconPainterTintTest, TheTintedIconsAreTheSymbolInItsTintAlone)
{
    for (const TrayIcon::Look& look :
         {StatusIcon::permissionLook(true), StatusIcon::permissionLook(false), StatusIcon::dictationLook(true)}) {
        EXPECT_FALSE(TrayIconPainter::outline(look.tint).isValid()) << look.symbol.toStdString();
        const QIcon icon = TrayIconPainter::icon(look);
        for (const int size : {16, 22, 24, 48}) {
            const QImage drawn = SymbolFont::image(look.symbol, TrayIconPainter::colour(look.tint), size);
            EXPECT_EQ(icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32),
                      drawn.convertToFormat(QImage::Format_ARGB32))
                << look.symbol.toStdString() << " at " << size << " px";
        }
    }
}

} // namespace
