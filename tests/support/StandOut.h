#pragma once

#include "ui/design/Color.h"

#include <QColor>
#include <QImage>

#include <algorithm>

// How a picture stands out from the background it lies on: the contrast of its most distinct pixel,
// and how many of its pixels reach `enough` (for the suites that link the views' library).
struct StandOut {
    double most = 1;
    int pixels = 0;
};

inline StandOut standOut(const QImage& picture, const QColor& background, double enough)
{
    StandOut result;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const double contrast = Color::contrastRatio(picture.pixelColor(x, y), background);
            result.most = std::max(result.most, contrast);
            if (contrast >= enough)
                ++result.pixels;
        }
    }
    return result;
}
