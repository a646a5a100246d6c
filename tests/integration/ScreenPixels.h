#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

// What the screen shows in `area`, as a user would see it.
inline QImage screenPicture(const QRect& area)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// How many pixels differ between two pictures of the same area.
inline int pixelsChanged(const QImage& before, const QImage& after)
{
    int count = 0;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y) {
        for (int x = 0; x < std::min(before.width(), after.width()); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y))
                ++count;
        }
    }
    return count;
}

// How many pixels of the picture are close to the colour.
inline int pixelsLike(const QImage& picture, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <
                60)
                ++count;
        }
    }
    return count;
}

// The colour the picture shows most often, leaving out the pixels inside `hole` (in the picture's
// coordinates); black for a picture with nothing outside it.
inline QColor commonestColour(const QImage& picture, const QRect& hole = QRect())
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!hole.contains(x, y))
                ++counts[picture.pixel(x, y) | 0xff000000u];
        }
    }
    QRgb commonest = qRgb(0, 0, 0);
    int most = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (count.value() > most) {
            most = count.value();
            commonest = count.key();
        }
    }
    return QColor::fromRgb(commonest);
}
