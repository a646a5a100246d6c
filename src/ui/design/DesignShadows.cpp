#include "ui/design/DesignShadows.h"

#include "ui/design/DesignColors.h"

const ShadowToken& DesignShadows::subtle()
{
    static const ShadowToken shadow{DesignColors::withOpacity(Qt::black, 0.04), 8, 0, 2};
    return shadow;
}

const ShadowToken& DesignShadows::medium()
{
    static const ShadowToken shadow{DesignColors::withOpacity(Qt::black, 0.08), 16, 0, 4};
    return shadow;
}

const ShadowToken& DesignShadows::glow()
{
    static const ShadowToken shadow{DesignColors::withOpacity(DesignColors::primary(), 0.3), 20, 0, 0};
    return shadow;
}
