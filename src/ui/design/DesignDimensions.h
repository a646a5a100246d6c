#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Corner radii, spacings and card measures, in logical pixels.
class DesignDimensions : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qreal cornerRadiusSmall READ cornerRadiusSmall CONSTANT)
    Q_PROPERTY(qreal cornerRadiusMedium READ cornerRadiusMedium CONSTANT)
    Q_PROPERTY(qreal cornerRadiusLarge READ cornerRadiusLarge CONSTANT)
    Q_PROPERTY(qreal cornerRadiusPill READ cornerRadiusPill CONSTANT)
    Q_PROPERTY(qreal spacingXS READ spacingXS CONSTANT)
    Q_PROPERTY(qreal spacingS READ spacingS CONSTANT)
    Q_PROPERTY(qreal spacingM READ spacingM CONSTANT)
    Q_PROPERTY(qreal spacingL READ spacingL CONSTANT)
    Q_PROPERTY(qreal spacingXL READ spacingXL CONSTANT)
    Q_PROPERTY(qreal spacingXXL READ spacingXXL CONSTANT)
    Q_PROPERTY(qreal cardPadding READ cardPadding CONSTANT)
    Q_PROPERTY(qreal cardSpacing READ cardSpacing CONSTANT)

public:
    using QObject::QObject;

    static constexpr qreal cornerRadiusSmall() { return 8; }
    static constexpr qreal cornerRadiusMedium() { return 12; }
    static constexpr qreal cornerRadiusLarge() { return 16; }
    static constexpr qreal cornerRadiusPill() { return 50; }
    static constexpr qreal spacingXS() { return 4; }
    static constexpr qreal spacingS() { return 8; }
    static constexpr qreal spacingM() { return 12; }
    static constexpr qreal spacingL() { return 16; }
    static constexpr qreal spacingXL() { return 20; }
    static constexpr qreal spacingXXL() { return 24; }
    static constexpr qreal cardPadding() { return 20; }
    static constexpr qreal cardSpacing() { return 12; }
};
