/*
 * Paints a round-capped arc for a spinner, and repaints it whenever a setter changes its color,
 * stroke width or sweep.
 */
#include "ui/overlay/SpinnerArc.h"

#include <QPainter>
#include <QPen>

#include <cmath>

SpinnerArc::SpinnerArc(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

// Each setter returns early on an equal value, so rebinding the same value from QML emits no
// signal and schedules no repaint.
void SpinnerArc::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void SpinnerArc::setLineWidth(qreal width)
{
    if (width == m_lineWidth)
        return;
    m_lineWidth = width;
    Q_EMIT lineWidthChanged();
    update();
}

void SpinnerArc::setSweepAngle(qreal degrees)
{
    if (degrees == m_sweepAngle)
        return;
    m_sweepAngle = degrees;
    Q_EMIT sweepAngleChanged();
    update();
}

void SpinnerArc::paint(QPainter* painter)
{
    // Pulling the circle in by half the stroke keeps the stroke whole: a 100 by 100 item with
    // lineWidth 4 gets a circle from 2 to 98, and its stroke reaches 0 to 100.
    const qreal inset = m_lineWidth / 2;
    const QRectF circle = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    if (circle.isEmpty() || m_sweepAngle == 0)
        return;
    QPen pen(m_color, m_lineWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The painter counts angles anticlockwise in sixteenths of a degree.
    painter->drawArc(circle, 0, -int(std::lround(m_sweepAngle * 16)));
}
