#pragma once

#include <QColor>
#include <QPalette>

// The application palette that a desktop in light or dark appearance sets: window background,
// text field background and text.
inline QPalette desktopPalette(QColor window, QColor base, QColor text)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

inline QPalette lightDesktopPalette()
{
    return desktopPalette(QColor(0xec, 0xec, 0xec), QColor(0xff, 0xff, 0xff), QColor(0, 0, 0));
}

// The light appearance with the user's accent colour for selections and highlights.
inline QPalette lightDesktopPalette(const QColor& accent)
{
    QPalette palette = lightDesktopPalette();
    palette.setColor(QPalette::Highlight, accent);
    return palette;
}

inline QPalette darkDesktopPalette()
{
    return desktopPalette(QColor(0x32, 0x32, 0x32), QColor(0x1e, 0x1e, 0x1e), QColor(0xff, 0xff, 0xff));
}
