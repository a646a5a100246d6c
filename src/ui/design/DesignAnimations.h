#pragma once

#include "ui/design/AnimationToken.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The standard motions, each made once on its first read.
class DesignAnimations : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(AnimationToken quick READ quick CONSTANT)
    Q_PROPERTY(AnimationToken standard READ standard CONSTANT)
    Q_PROPERTY(AnimationToken smooth READ smooth CONSTANT)
    Q_PROPERTY(AnimationToken spring READ spring CONSTANT)
    Q_PROPERTY(AnimationToken springBouncy READ springBouncy CONSTANT)

public:
    using QObject::QObject;

    static const AnimationToken& quick();
    static const AnimationToken& standard();
    static const AnimationToken& smooth();
    static const AnimationToken& spring();
    static const AnimationToken& springBouncy();

    // The desktop's ease-in-out curve: a cubic Bézier through (0.42, 0) and (0.58, 1).
    static QEasingCurve easeInOut();
    // Its ease-out curve: a cubic Bézier through (0, 0) and (0.58, 1).
    static QEasingCurve easeOut();
};
