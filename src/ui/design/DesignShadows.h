#pragma once

#include "ui/design/ShadowToken.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The drop shadows, each made once on its first read.
class DesignShadows : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(ShadowToken subtle READ subtle CONSTANT)
    Q_PROPERTY(ShadowToken medium READ medium CONSTANT)
    Q_PROPERTY(ShadowToken glow READ glow CONSTANT)

public:
    using QObject::QObject;

    static const ShadowToken& subtle();
    static const ShadowToken& medium();
    static const ShadowToken& glow();
};
