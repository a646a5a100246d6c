#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The bright arc of a spinner: `sweepAngle` degrees of a circle's outline, clockwise from its rightmost
// point, stroked `lineWidth` wide with round caps, the stroke centred on the circle that lies
// `lineWidth` / 2 inside the item's edges. It is painted once per size and look into a cached image,
// so turning it (its `rotation`) only moves that image.
class SpinnerArc : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(qreal sweepAngle READ sweepAngle WRITE setSweepAngle NOTIFY sweepAngleChanged)

public:
    explicit SpinnerArc(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);
    qreal sweepAngle() const { return m_sweepAngle; }
    void setSweepAngle(qreal degrees);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void colorChanged();
    void lineWidthChanged();
    void sweepAngleChanged();

private:
    QColor m_color = Qt::white;
    qreal m_lineWidth = 1;
    qreal m_sweepAngle = 360;
};
