#include "ui/scenes/FlowLayout.h"

#include <algorithm>
#include <limits>

FlowLayout::Arrangement FlowLayout::arrangeSubviews(std::optional<qreal> width, const QList<QSizeF>& idealSizes,
                                                    qreal spacing)
{
    const qreal available = width.value_or(std::numeric_limits<qreal>::infinity());
    Arrangement arrangement;
    arrangement.frames.reserve(idealSizes.size());
    qreal x = 0;
    qreal y = 0;
    qreal lineHeight = 0;
    qreal height = 0;
    for (const QSizeF& ideal : idealSizes) {
        // x already holds the spacing after the previous child, so that spacing counts in the test.
        if (x + ideal.width() > available && x > 0) {
            x = 0;
            y += lineHeight + spacing;
            lineHeight = 0;
        }
        arrangement.frames.append(QRectF(QPointF(x, y), ideal));
        lineHeight = std::max(lineHeight, ideal.height());
        x += ideal.width() + spacing;
        height = y + lineHeight;
    }
    arrangement.size = QSizeF(available, height);
    return arrangement;
}

FlowLayout::FlowLayout(QQuickItem* parent) : QQuickItem(parent)
{
}

void FlowLayout::setSpacing(qreal spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

void FlowLayout::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemChildAddedChange) {
        QQuickItem* child = data.item;
        connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void FlowLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void FlowLayout::updatePolish()
{
    const QList<QQuickItem*> children = arrangedChildren();
    QList<QSizeF> idealSizes;
    idealSizes.reserve(children.size());
    for (const QQuickItem* child : children)
        idealSizes.append(QSizeF(child->implicitWidth(), child->implicitHeight()));
    const Arrangement arrangement = arrangeSubviews(width(), idealSizes, m_spacing);
    for (qsizetype i = 0; i < children.size(); ++i) {
        children[i]->setPosition(arrangement.frames[i].topLeft());
        children[i]->setSize(arrangement.frames[i].size());
    }
    setImplicitHeight(arrangement.size.height());
}

QList<QQuickItem*> FlowLayout::arrangedChildren() const
{
    QList<QQuickItem*> arranged;
    for (QQuickItem* child : childItems()) {
        if (child->isVisible() && !child->inherits("QQuickRepeater"))
            arranged.append(child);
    }
    return arranged;
}
