#pragma once

#include "app/HostWindow.h"

#include <functional>
#include <memory>

// Holds one of the delegate's windows. A window is reused while it is on screen; once it was closed
// or minimised, the next opening builds a new one with a new view, and the old one is closed and
// deleted.
class WindowSlot {
public:
    using Builder = std::function<std::unique_ptr<HostWindow>()>;

    WindowSlot() = default;
    ~WindowSlot();
    WindowSlot(const WindowSlot&) = delete;
    WindowSlot& operator=(const WindowSlot&) = delete;

    // Builds a new, centred window when none is held or the held one is not shown, then brings the
    // window forward and gives it the focus.
    HostWindow* open(const Builder& build);
    HostWindow* window() const { return m_window.get(); }
    // Closes the window and lets it go.
    void clear();

private:
    struct DeleteLater {
        void operator()(HostWindow* window) const;
    };

    std::unique_ptr<HostWindow, DeleteLater> m_window;
};
