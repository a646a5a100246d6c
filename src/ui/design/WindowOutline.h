#pragma once

#include <QRectF>
#include <QRegion>

// The outline a borderless window is cut to (QWindow::setMask), so that around the rounded shapes it
// draws nothing of it shows, not even on a desktop without a compositing manager (which draws the
// clear parts of a window black), and no click lands on it.
namespace WindowOutline {

// A rectangle with corners of `radius`, as a window's mask.
QRegion rounded(const QRectF& rect, qreal radius);

} // namespace WindowOutline
