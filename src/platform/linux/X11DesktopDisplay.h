#pragma once

#include "platform/DesktopDisplay.h"

#include <memory>

// The X11 desktop on a connection of its own: the active window is the window manager's
// _NET_ACTIVE_WINDOW, and a compositing manager is the owner of the screen's _NET_WM_CM_S<n>
// selection, whose changes of owner the X Fixes extension reports. Main thread only.
class X11DesktopDisplay final : public DesktopDisplay {
public:
    X11DesktopDisplay();
    ~X11DesktopDisplay() override;
    X11DesktopDisplay(const X11DesktopDisplay&) = delete;
    X11DesktopDisplay& operator=(const X11DesktopDisplay&) = delete;

    std::optional<QRect> activeWindowGeometry() override;
    bool isCompositing() const override;
    void setCompositingHandler(std::function<void()> handler) override;

    struct Connection;

private:
    enum class Events {
        // Those already in Xlib's queue, which our own calls read off the connection along with
        // their replies.
        Queued,
        // Those too that wait on the connection.
        QueuedAndArrived,
    };

    void readEvents();
    // Handles every event of `events`, reading the compositing manager's selection anew after a change
    // of its owner; returns whether a compositing manager came or went.
    bool takeEvents(Events events);

    std::unique_ptr<Connection> m_connection;
    std::function<void()> m_handler;
};
