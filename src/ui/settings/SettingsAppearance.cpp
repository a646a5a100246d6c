#include "ui/settings/SettingsAppearance.h"

#include "ui/design/DesignColors.h"

QColor SettingsAppearance::backgroundPrimary()
{
    return QColor(0xec, 0xec, 0xec);
}

QColor SettingsAppearance::backgroundSecondary()
{
    return white();
}

QColor SettingsAppearance::textPrimary()
{
    return QColor(Qt::black);
}

QColor SettingsAppearance::textSecondary()
{
    return DesignColors::withOpacity(textPrimary(), 0.5);
}

QColor SettingsAppearance::separator()
{
    return DesignColors::withOpacity(textPrimary(), 0.1);
}

QColor SettingsAppearance::fieldBorder()
{
    return DesignColors::withOpacity(textPrimary(), 0.2);
}
