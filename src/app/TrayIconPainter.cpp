#include "app/TrayIconPainter.h"

#include "ui/design/Color.h"
#include "ui/design/SymbolFont.h"
#include "ui/statusitem/MenuBarPopoverModel.h"

#include <QGuiApplication>
#include <QHash>
#include <QPalette>

namespace {

// Symbol and rim this far apart leave no panel colour that is close to both: one of them then stands
// out at least 3:1 (the square root) from any panel.
constexpr double symbolToRimContrast = 9.0;

QColor textColour()
{
    return QGuiApplication::palette().color(QPalette::WindowText);
}

QColor rimAround(const QColor& symbol)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return Color::contrastRatio(symbol, white) >= Color::contrastRatio(symbol, black) ? white : black;
}

} // namespace

QColor TrayIconPainter::colour(TrayIcon::Tint tint)
{
    switch (tint) {
    case TrayIcon::Tint::green:
        return MenuBarPopoverModel::readyColor();
    case TrayIcon::Tint::red:
        return MenuBarPopoverModel::recordingColor();
    case TrayIcon::Tint::none:
        break;
    }
    const QColor text = textColour();
    const QColor rim = rimAround(text);
    if (Color::contrastRatio(text, rim) >= symbolToRimContrast)
        return text;
    return rim == QColor(Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

QColor TrayIconPainter::outline(TrayIcon::Tint tint)
{
    if (tint != TrayIcon::Tint::none)
        return {};
    return rimAround(textColour());
}

QIcon TrayIconPainter::icon(const TrayIcon::Look& look)
{
    const QColor tint = colour(look.tint);
    const QColor rim = outline(look.tint);
    // The icon goes back and forth between the same few looks at every dictation: each is drawn once
    // for the palette of the moment.
    static QHash<QString, QIcon> drawn;
    const QString key = look.symbol + u' ' + tint.name(QColor::HexArgb) + u' ' +
                        (rim.isValid() ? rim.name(QColor::HexArgb) : QString());
    const auto found = drawn.constFind(key);
    if (found != drawn.constEnd())
        return *found;
    return drawn.insert(key, SymbolFont::icon(look.symbol, tint, rim)).value();
}
