#pragma once

#include <QRect>

#include <functional>
#include <optional>

// How the desktop shows the program's floating windows: where the window the user works in is, and
// whether a compositing manager draws the windows (without one, the clear parts of a window show
// black rather than what is beneath it).
class DesktopDisplay {
public:
    virtual ~DesktopDisplay() = default;

    // Where the active window lies, in the desktop's coordinates; nothing when no window is active.
    virtual std::optional<QRect> activeWindowGeometry() = 0;
    // Whether a compositing manager runs now.
    virtual bool isCompositing() const = 0;
    // Runs `handler` on the main thread each time a compositing manager starts or stops.
    virtual void setCompositingHandler(std::function<void()> handler) = 0;
};
