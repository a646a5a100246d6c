#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A rectangle filled with `color` whose corners are rounded by `radius`, for shapes that change size
// on every frame (the bars of a level meter). The rounded corners are painted once into a small
// image, which the scene graph stretches over the item as a nine-patch; a change of size only moves
// the patch's edges, so nothing is painted again until the colour, the radius or the screen's pixel
// ratio changes. Works with every renderer, the software one included.
class RoundedBar : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit RoundedBar(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

Q_SIGNALS:
    void colorChanged();
    void radiusChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    QColor m_color = Qt::white;
    qreal m_radius = 0;
    // What the scene graph's current image was made for; touched only while the scene graph syncs.
    bool m_imageDirty = true;
    qreal m_imageRatio = 0;
    int m_cornerPixels = 0;
};
