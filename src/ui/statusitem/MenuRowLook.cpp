#include "ui/statusitem/MenuRowLook.h"

#include "ui/design/Color.h"

#include <QGuiApplication>
#include <QPalette>

MenuRowLook::MenuRowLook(QObject* parent) : QObject(parent)
{
    connect(&m_palette, &DesignColors::paletteChanged, this, &MenuRowLook::lookChanged);
}

QColor MenuRowLook::selectionTint()
{
    static const QColor color = Color::fromHex(u"6366f1");
    return color;
}

QColor MenuRowLook::accent()
{
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

QColor MenuRowLook::iconColor() const
{
    return m_iconColor.value_or(DesignColors::textSecondary());
}

void MenuRowLook::setIconColor(const QColor& color)
{
    if (m_iconColor == color)
        return;
    m_iconColor = color;
    Q_EMIT lookChanged();
}

void MenuRowLook::resetIconColor()
{
    if (!m_iconColor)
        return;
    m_iconColor.reset();
    Q_EMIT lookChanged();
}

void MenuRowLook::setIsSelected(bool selected)
{
    if (m_isSelected == selected)
        return;
    m_isSelected = selected;
    Q_EMIT lookChanged();
}

void MenuRowLook::setIsHovered(bool hovered)
{
    if (m_isHovered == hovered)
        return;
    m_isHovered = hovered;
    Q_EMIT lookChanged();
}

void MenuRowLook::setHasShortcut(bool hasShortcut)
{
    if (m_hasShortcut == hasShortcut)
        return;
    m_hasShortcut = hasShortcut;
    Q_EMIT lookChanged();
}

QColor MenuRowLook::symbolColor() const
{
    return m_isHovered ? QColor(Qt::white) : iconColor();
}

QColor MenuRowLook::titleColor() const
{
    return m_isHovered ? QColor(Qt::white) : DesignColors::textPrimary();
}

bool MenuRowLook::showsCheckmark() const
{
    return m_isSelected && !m_hasShortcut;
}

QColor MenuRowLook::checkmarkColor() const
{
    return m_isHovered ? QColor(Qt::white) : selectionTint();
}

QColor MenuRowLook::shortcutColor() const
{
    return m_isHovered ? DesignColors::withOpacity(Qt::white, 0.8) : DesignColors::textSecondary();
}

QColor MenuRowLook::highlightColor() const
{
    return m_isHovered ? accent() : QColor(Qt::transparent);
}
