#include "app/TrayIconPainter.h"

#include "ui/design/SymbolFont.h"
#include "ui/statusitem/MenuBarPopoverModel.h"

#include <QGuiApplication>
#include <QPalette>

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
    return QGuiApplication::palette().color(QPalette::WindowText);
}

QIcon TrayIconPainter::icon(const TrayIcon::Look& look)
{
    return SymbolFont::icon(look.symbol, colour(look.tint));
}
