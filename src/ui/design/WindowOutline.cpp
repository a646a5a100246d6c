/*
 * Flattens a rounded rectangle into a polygon, rounds its points to whole pixels, and returns the
 * region that polygon encloses.
 */
#include "ui/design/WindowOutline.h"

#include <QPainterPath>
#include <QPolygon>

namespace WindowOutline {

QRegion rounded(const QRectF& rect, qreal radius)
{
    QPainterPath outline;
    outline.addRoundedRect(rect, radius, radius);
    return QRegion(outline.toFillPolygon().toPolygon());
}

} // namespace WindowOutline
