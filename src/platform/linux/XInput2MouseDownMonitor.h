#pragma once

#include "platform/MouseDownMonitor.h"

#include <functional>
#include <memory>

// Watches the mouse through XInput2 raw button events on the root window, over an X connection of
// its own: listen-only, whichever window the click goes to. The connection is read on the main
// thread when it has data; nothing polls, and nothing is selected while no monitor is installed.
//
// Buttons 1 and 3 are left and right; the wheel and other buttons report nothing. At each press the
// server is asked for the windows under the pointer, from the root's child down to the deepest one:
// the click is this program's own when `isOwnWindow` holds for any of them. That covers a top-level
// window below the window manager's frame as well as a window of ours embedded in another program's
// (a tray icon in the panel).
class XInput2MouseDownMonitor final : public MouseDownMonitor {
public:
    // Takes a native window id (what QWindow::winId() returns) and tells whether that window is one
    // of this program's.
    using WindowTest = std::function<bool(quint64 windowId)>;

    explicit XInput2MouseDownMonitor(WindowTest isOwnWindow);
    ~XInput2MouseDownMonitor() override;
    XInput2MouseDownMonitor(const XInput2MouseDownMonitor&) = delete;
    XInput2MouseDownMonitor& operator=(const XInput2MouseDownMonitor&) = delete;

    // Empty when there is no X server or it lacks XInput2 2.2.
    std::optional<Token> addGlobalMonitor(Handler handler) override;
    void removeMonitor(Token token) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
