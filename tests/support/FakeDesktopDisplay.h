#pragma once

#include "platform/DesktopDisplay.h"

// The test decides where the active window is and whether a compositing manager runs;
// setCompositing() starts or stops one.
class FakeDesktopDisplay final : public DesktopDisplay {
public:
    std::optional<QRect> activeWindowGeometry() override { return activeWindow; }
    bool isCompositing() const override { return compositing; }
    void setCompositingHandler(std::function<void()> handler) override { onCompositing = std::move(handler); }

    void setCompositing(bool running)
    {
        compositing = running;
        if (onCompositing)
            onCompositing();
    }

    std::optional<QRect> activeWindow;
    bool compositing = true;
    std::function<void()> onCompositing;
};
