#include "ui/design/DesignColors.h"

#include "ui/design/Color.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {

QColor paletteColor(QPalette::ColorRole role)
{
    return QGuiApplication::palette().color(QPalette::Active, role);
}

} // namespace

DesignColors::DesignColors(QObject* parent) : QObject(parent)
{
    // The application announces a new palette (a theme switch, or one set by the program) to itself.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool DesignColors::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        Q_EMIT paletteChanged();
    return QObject::eventFilter(watched, event);
}

QColor DesignColors::withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor DesignColors::primary()
{
    static const QColor color = Color::fromHex(u"4d65ff");
    return color;
}

QColor DesignColors::primaryLight()
{
    static const QColor color = Color::fromHex(u"7B8FFF");
    return color;
}

QColor DesignColors::primaryDark()
{
    static const QColor color = Color::fromHex(u"3A4FCC");
    return color;
}

QColor DesignColors::recording()
{
    static const QColor color = Color::fromHex(u"FF453A");
    return color;
}

QColor DesignColors::success()
{
    static const QColor color = Color::fromHex(u"30D158");
    return color;
}

QColor DesignColors::warning()
{
    static const QColor color = Color::fromHex(u"FF9F0A");
    return color;
}

QColor DesignColors::backgroundPrimary()
{
    return paletteColor(QPalette::Window);
}

QColor DesignColors::backgroundSecondary()
{
    return paletteColor(QPalette::Base);
}

QColor DesignColors::backgroundDark()
{
    static const QColor color = Color::fromHex(u"1C1C1E");
    return color;
}

QColor DesignColors::backgroundGlass()
{
    return withOpacity(paletteColor(QPalette::Window), 0.7);
}

QColor DesignColors::textPrimary()
{
    return paletteColor(QPalette::WindowText);
}

QColor DesignColors::textSecondary()
{
    return withOpacity(paletteColor(QPalette::WindowText), 0.5);
}

QColor DesignColors::textOnDark()
{
    static const QColor color(Qt::white);
    return color;
}

QColor DesignColors::glassBorder()
{
    static const QColor color = withOpacity(Qt::white, 0.3);
    return color;
}

QColor DesignColors::glassBackground()
{
    return withOpacity(paletteColor(QPalette::Window), 0.75);
}

QColor DesignColors::glassShadow()
{
    static const QColor color = withOpacity(Qt::black, 0.1);
    return color;
}

QColor DesignColors::pillBackground()
{
    static const QColor color = withOpacity(Color::fromHex(u"1C1C1E"), 0.95);
    return color;
}

QColor DesignColors::pillBorder()
{
    static const QColor color = withOpacity(Qt::white, 0.1);
    return color;
}
