#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// A drop shadow: its colour, blur radius and offset.
struct ShadowToken {
    Q_GADGET
    QML_VALUE_TYPE(shadowToken)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(qreal radius MEMBER radius CONSTANT)
    Q_PROPERTY(qreal x MEMBER x CONSTANT)
    Q_PROPERTY(qreal y MEMBER y CONSTANT)

public:
    QColor color;
    qreal radius = 0;
    qreal x = 0;
    qreal y = 0;

    friend bool operator==(const ShadowToken&, const ShadowToken&) = default;
};
