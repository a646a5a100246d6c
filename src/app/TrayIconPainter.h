#pragma once

#include "platform/TrayIcon.h"

#include <QColor>
#include <QIcon>

// Draws the tray icon's looks with the views' symbol font.
class TrayIconPainter {
public:
    // The colour of a tint: the desktop's status green and red, or its usual text colour. An untinted
    // symbol's colour is made black or white where that colour is too close to its outline's.
    static QColor colour(TrayIcon::Tint tint);
    // The rim around an untinted symbol: white around a dark colour, black around a light one. Most
    // panels do not say what colour they are, and one that is as dark or as light as the symbol would
    // hide it; the rim then shows it. Invalid (no rim) for the green and the red.
    static QColor outline(TrayIcon::Tint tint);
    // Main thread only: the icons drawn are kept.
    static QIcon icon(const TrayIcon::Look& look);
};
