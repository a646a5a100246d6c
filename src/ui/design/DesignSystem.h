#pragma once

#include "ui/design/DesignAnimations.h"
#include "ui/design/DesignColors.h"
#include "ui/design/DesignDimensions.h"
#include "ui/design/DesignShadows.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The design tokens as the views name them: DesignSystem.Colors.primary,
// DesignSystem.Dimensions.cardSpacing, DesignSystem.Animations.smooth, DesignSystem.Shadows.subtle.
// C++ reads the same tokens through the static members of the four groups.
class DesignSystem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(DesignColors* Colors READ colors CONSTANT)
    Q_PROPERTY(DesignDimensions* Dimensions READ dimensions CONSTANT)
    Q_PROPERTY(DesignAnimations* Animations READ animations CONSTANT)
    Q_PROPERTY(DesignShadows* Shadows READ shadows CONSTANT)

public:
    using QObject::QObject;

    DesignColors* colors() { return &m_colors; }
    DesignDimensions* dimensions() { return &m_dimensions; }
    DesignAnimations* animations() { return &m_animations; }
    DesignShadows* shadows() { return &m_shadows; }

private:
    // Children of the singleton, so that the engine never takes them for its own to collect.
    DesignColors m_colors{this};
    DesignDimensions m_dimensions{this};
    DesignAnimations m_animations{this};
    DesignShadows m_shadows{this};
};
