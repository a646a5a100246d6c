#pragma once

#include <functional>

// The window of the input-monitoring guide, as the guide's logic drives it.
class InputMonitoringGuideSurface {
public:
    // What the window's guide and the window itself ask for. Each runs on the main thread, once the
    // event that asked for it has been handled.
    struct Actions {
        // The guide's last button.
        std::function<void()> onClose;
        // "Continue", or a check that found the permission.
        std::function<void()> onPermissionGranted;
        // The window's own close button.
        std::function<void()> onWindowClosed;
    };

    virtual ~InputMonitoringGuideSurface() = default;

    // Builds the window with a new guide, centred on the screen and floating above the other
    // windows, and brings it forward.
    virtual void open(Actions actions) = 0;
    // Brings the window that is open forward again.
    virtual void bringForward() = 0;
    // Closes the window and lets it go; none of its actions runs after this.
    virtual void close() = 0;
};
