#pragma once

#include "platform/TrayIcon.h"

#include <QColor>
#include <QIcon>

// Draws the tray icon's looks with the views' symbol font.
class TrayIconPainter {
public:
    // The colour of a tint: the desktop's status green and red, or its usual text colour.
    static QColor colour(TrayIcon::Tint tint);
    static QIcon icon(const TrayIcon::Look& look);
};
