#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// A standard motion: how long it runs and along which curve. A view animates with it as
// `NumberAnimation { duration: token.duration; easing: token.easing }`; a spring is given as the
// curve of its motion from rest to rest, over the time it takes to settle.
struct AnimationToken {
    Q_GADGET
    QML_VALUE_TYPE(animationToken)
    Q_PROPERTY(int duration MEMBER duration CONSTANT)
    Q_PROPERTY(QEasingCurve easing MEMBER easing CONSTANT)

public:
    // Milliseconds.
    int duration = 0;
    QEasingCurve easing;
};
