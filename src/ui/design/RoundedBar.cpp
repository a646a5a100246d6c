#include "ui/design/RoundedBar.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGNinePatchNode>
#include <QSGTexture>

#include <cmath>

RoundedBar::RoundedBar(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void RoundedBar::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    m_imageDirty = true;
    Q_EMIT colorChanged();
    update();
}

void RoundedBar::setRadius(qreal radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    m_imageDirty = true;
    Q_EMIT radiusChanged();
    update();
}

QSGNode* RoundedBar::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGNinePatchNode*>(old);
    if (width() <= 0 || height() <= 0 || m_color.alpha() == 0) {
        delete node;
        return nullptr;
    }
    const qreal ratio = window()->effectiveDevicePixelRatio();
    if (!node || m_imageDirty || m_imageRatio != ratio) {
        if (!node)
            node = window()->createNinePatchNode();
        // The four corners around one pixel of plain colour, which the patch stretches.
        m_cornerPixels = int(std::ceil(std::max<qreal>(m_radius, 0) * ratio));
        const int side = 2 * m_cornerPixels + 1;
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_color);
            painter.drawRoundedRect(QRectF(0, 0, side, side), m_radius * ratio, m_radius * ratio);
        }
        QSGTexture* texture = window()->createTextureFromImage(image);
        texture->setFiltering(QSGTexture::Linear);
        // The patch owns its texture from here on.
        node->setTexture(texture);
        node->setDevicePixelRatio(ratio);
        node->setPadding(m_cornerPixels, m_cornerPixels, m_cornerPixels, m_cornerPixels);
        m_imageRatio = ratio;
        m_imageDirty = false;
    }
    node->setBounds(QRectF(0, 0, width(), height()));
    node->update();
    return node;
}
