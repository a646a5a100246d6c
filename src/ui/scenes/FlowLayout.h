#pragma once

#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Sets its children side by side, left to right, each in its implicit size, and starts a new line
// below when the next child would pass its width. `spacing` is both the gap between neighbours on a
// line and the gap between lines. Lines are aligned at their top. Its implicit height is the
// arrangement's; its width comes from its parent. Invisible children and repeaters take no place.
class FlowLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    static constexpr qreal defaultSpacing = 8;

    // Where each child goes, in child order, measured from the flow's top-left corner, and the size
    // of the whole flow: the width given (infinite without one) and the height of the lines.
    struct Arrangement {
        QSizeF size;
        QList<QRectF> frames;

        friend bool operator==(const Arrangement&, const Arrangement&) = default;
    };

    // Without a width every child goes on one line. A child is never narrowed: one wider than the
    // width stays on its line when it is the line's first, and overflows.
    static Arrangement arrangeSubviews(std::optional<qreal> width, const QList<QSizeF>& idealSizes,
                                       qreal spacing = defaultSpacing);

    explicit FlowLayout(QQuickItem* parent = nullptr);

    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);

Q_SIGNALS:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    QList<QQuickItem*> arrangedChildren() const;

    qreal m_spacing = defaultSpacing;
};
