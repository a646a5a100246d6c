#include "ui/design/SymbolFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(symbolFontLog, "sondrel.symbols")

namespace {

// Each symbol name the views use, with the Material Icons glyph that stands for it.
const QHash<QString, char32_t>& glyphTable()
{
    static const QHash<QString, char32_t> table{
        {u"1.circle.fill"_s, 0xe400},                           // looks_one
        {u"2.circle.fill"_s, 0xe401},                           // looks_two
        {u"3.circle.fill"_s, 0xe3fb},                           // looks_3
        {u"app.badge.fill"_s, 0xef40},                          // app_registration
        {u"app.dashed"_s, 0xe3c2},                              // crop_free
        {u"app.fill"_s, 0xe5c3},                                // apps
        {u"arrow.clockwise"_s, 0xe5d5},                         // refresh
        {u"arrow.right"_s, 0xe5c8},                             // arrow_forward
        {u"arrow.up.right.square"_s, 0xe89e},                   // open_in_new
        {u"bolt.fill"_s, 0xea0b},                               // bolt
        {u"book.fill"_s, 0xe865},                               // book
        {u"bookmark.fill"_s, 0xe866},                           // bookmark
        {u"brain"_s, 0xea4a},                                   // psychology
        {u"brain.head.profile"_s, 0xea4a},                      // psychology
        {u"character.book.closed"_s, 0xe666},                   // auto_stories
        {u"character.book.closed.fill"_s, 0xea19},              // menu_book
        {u"chart.bar.fill"_s, 0xe26b},                          // bar_chart
        {u"checkmark"_s, 0xe5ca},                               // check
        {u"checkmark.circle.fill"_s, 0xe86c},                   // check_circle
        {u"chevron.left"_s, 0xe5cb},                            // chevron_left
        {u"chevron.left.forwardslash.chevron.right"_s, 0xe86f}, // code
        {u"chevron.right"_s, 0xe5cc},                           // chevron_right
        {u"circle"_s, 0xe836},                                  // radio_button_unchecked
        {u"clock"_s, 0xe8b5},                                   // schedule
        {u"clock.arrow.circlepath"_s, 0xe889},                  // history
        {u"command"_s, 0xeae7},                                 // keyboard_command_key
        {u"cpu.fill"_s, 0xe322},                                // memory
        {u"curlybraces"_s, 0xead3},                             // data_object
        {u"doc.fill"_s, 0xe24d},                                // insert_drive_file
        {u"doc.on.clipboard"_s, 0xe14f},                        // content_paste
        {u"doc.on.doc"_s, 0xe14d},                              // content_copy
        {u"doc.text.fill"_s, 0xe873},                           // description
        {u"doc.text.magnifyingglass"_s, 0xe880},                // find_in_page
        {u"ellipsis.circle"_s, 0xef64},                         // pending
        {u"envelope.fill"_s, 0xe158},                           // mail
        {u"exclamationmark.triangle.fill"_s, 0xe002},           // warning
        {u"eye"_s, 0xe8f4},                                     // visibility
        {u"eye.fill"_s, 0xe8f4},                                // visibility
        {u"eye.slash"_s, 0xe8f5},                               // visibility_off
        {u"flag.fill"_s, 0xe153},                               // flag
        {u"folder.fill"_s, 0xe2c7},                             // folder
        {u"gearshape"_s, 0xe8b8},                               // settings
        {u"gearshape.fill"_s, 0xe8b8},                          // settings
        {u"globe"_s, 0xe894},                                   // language
        {u"hand.tap.fill"_s, 0xe913},                           // touch_app
        {u"heart.fill"_s, 0xe87d},                              // favorite
        {u"info.circle"_s, 0xe88f},                             // info_outline
        {u"info.circle.fill"_s, 0xe88e},                        // info
        {u"key.fill"_s, 0xe0da},                                // vpn_key
        {u"keyboard"_s, 0xe312},                                // keyboard
        {u"keyboard.badge.ellipsis"_s, 0xf028},                 // keyboard_alt
        {u"keyboard.fill"_s, 0xe312},                           // keyboard
        {u"lightbulb.fill"_s, 0xe0f0},                          // lightbulb
        {u"list.bullet"_s, 0xe241},                             // format_list_bulleted
        {u"lock.shield.fill"_s, 0xe32a},                        // security
        {u"magnifyingglass"_s, 0xe8b6},                         // search
        {u"message.fill"_s, 0xe0ca},                            // chat_bubble
        {u"mic.fill"_s, 0xe029},                                // mic
        {u"pencil"_s, 0xe3c9},                                  // edit
        {u"person.2.fill"_s, 0xe7fb},                           // people
        {u"plus.circle"_s, 0xe148},                             // add_circle_outline
        {u"plus.circle.fill"_s, 0xe147},                        // add_circle
        {u"questionmark.circle.fill"_s, 0xe887},                // help
        {u"slider.horizontal.3"_s, 0xe429},                     // tune
        {u"sparkles"_s, 0xe65f},                                // auto_awesome
        {u"speaker.wave.2.fill"_s, 0xe050},                     // volume_up
        {u"speedometer"_s, 0xe9e4},                             // speed
        {u"square.and.arrow.down"_s, 0xe2c4},                   // file_download
        {u"square.and.arrow.up"_s, 0xe6b8},                     // ios_share
        {u"star.fill"_s, 0xe838},                               // star
        {u"stop.fill"_s, 0xe047},                               // stop
        {u"tag.fill"_s, 0xf05b},                                // sell
        {u"text.book.closed"_s, 0xe0e0},                        // import_contacts
        {u"text.bubble"_s, 0xe0cb},                             // chat_bubble_outline
        {u"text.bubble.fill"_s, 0xe0b7},                        // chat
        {u"text.insert"_s, 0xf1c6},                             // text_snippet
        {u"text.quote"_s, 0xe244},                              // format_quote
        {u"trash"_s, 0xe872},                                   // delete
        {u"wand.and.stars"_s, 0xe663},                          // auto_fix_high
        {u"waveform"_s, 0xe1b8},                                // graphic_eq
        {u"waveform.circle.fill"_s, 0xe1b8},                    // graphic_eq
        {u"xmark"_s, 0xe5cd},                                   // close
        {u"xmark.circle"_s, 0xe888},                            // highlight_off
        {u"xmark.circle.fill"_s, 0xe5c9},                       // cancel
    };
    return table;
}

// The picture over a rim in `colour`: its shape grown by `width` pixels in every direction, with the
// edge as soft as the picture's own (the rim takes, at each pixel, the most opaque pixel of the
// picture within the width).
QImage outlined(const QImage& picture, const QColor& colour, int width)
{
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb rim = colour.rgba();
    // Read and written line by line: a pixel at a time through QImage's pixel() converts each one,
    // and this runs at every change of the tray icon.
    for (int y = 0; y < source.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            int alpha = 0;
            for (int dy = std::max(-width, -y); dy <= std::min(width, source.height() - 1 - y); ++dy) {
                const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y + dy));
                for (int dx = std::max(-width, -x); dx <= std::min(width, source.width() - 1 - x); ++dx) {
                    // A round rim: the corners of the square around the pixel are too far.
                    if (dx * dx + dy * dy <= width * width + width)
                        alpha = std::max(alpha, qAlpha(line[x + dx]));
                }
            }
            out[x] = qPremultiply(qRgba(qRed(rim), qGreen(rim), qBlue(rim), qAlpha(rim) * alpha / 255));
        }
    }
    QPainter painter(&result);
    painter.drawImage(0, 0, source);
    return result;
}

QString glyphText(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

} // namespace

QString SymbolFont::resourcePath()
{
    return u":/Sondrel/design/MaterialIcons-Regular.ttf"_s;
}

QString SymbolFont::family()
{
    static const QString loaded = [] {
        const int id = QFontDatabase::addApplicationFont(resourcePath());
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // The build embeds the font, so only a broken build gets here; symbols then draw as boxes.
        if (families.isEmpty()) {
            qCCritical(symbolFontLog, "SymbolFont: the symbol font %s cannot be loaded", qPrintable(resourcePath()));
            return QString();
        }
        return families.first();
    }();
    return loaded;
}

bool SymbolFont::hasSymbol(QStringView name)
{
    return glyphTable().contains(name.toString());
}

char32_t SymbolFont::codePoint(QStringView name)
{
    const auto found = glyphTable().constFind(name.toString());
    if (found != glyphTable().cend())
        return *found;
    // A name no view means to leave empty: a view that names a symbol without a glyph is a fault to see.
    if (!name.isEmpty())
        qCWarning(symbolFontLog, "SymbolFont: no symbol is named \"%s\"", qPrintable(name.toString()));
    return fallbackCodePoint();
}

char32_t SymbolFont::fallbackCodePoint()
{
    return 0xe835; // check_box_outline_blank
}

QString SymbolFont::glyph(const QString& name) const
{
    return glyphText(codePoint(name));
}

QImage SymbolFont::image(QStringView name, const QColor& tint, int pixelSize, const QColor& outline)
{
    QImage image(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QFont font(family());
    font.setPixelSize(pixelSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(tint);
    painter.drawText(image.rect(), Qt::AlignCenter, glyphText(codePoint(name)));
    painter.end();
    if (!outline.isValid())
        return image;
    const int width = std::max(1, (pixelSize + 12) / 24);
    return outlined(image, outline, width);
}

QIcon SymbolFont::icon(QStringView name, const QColor& tint, const QColor& outline)
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(image(name, tint, size, outline)));
    return icon;
}
