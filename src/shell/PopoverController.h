#pragma once

#include "platform/MouseDownMonitor.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

class AppState;
class PopoverSurface;
class TrayIcon;

// The popover of the tray icon: a click on the icon opens it or closes it; it opens with a fresh view
// of the day's state, and a mouse button going down in another application closes it. Main thread
// only; everything given must outlive the controller.
class PopoverController {
public:
    // Milliseconds on a clock that never goes back.
    using SteadyClock = std::function<qint64()>;

    // A click on the icon reaches the program twice where the tray is another program's window (a
    // StatusNotifierItem host): first as a click in another application, which closes the popover,
    // then as the icon's own click. An icon click this soon after such a close is that same click.
    static constexpr qint64 sameClickMs = 500;
    // Room between the icon and the popover.
    static constexpr int anchorGap = 4;

    PopoverController(AppState& appState, TrayIcon& tray, MouseDownMonitor& mouse, PopoverSurface& surface,
                      SteadyClock clock = {});
    ~PopoverController();
    PopoverController(const PopoverController&) = delete;
    PopoverController& operator=(const PopoverController&) = delete;

    void togglePopover();
    void showPopover();
    void closePopover();
    bool hasClickMonitor() const { return m_clickMonitor.has_value(); }

    // Where a popover of `size` goes for an anchor (the icon, or a point where the user clicked it or
    // where the pointer is) on a screen whose area free of panels is `available`: under the anchor,
    // centred on it, or over it when there is no room below; always inside the free area. One larger
    // than the area keeps its top left corner in it.
    static QPoint placement(const QRect& anchor, const QSize& size, const QRect& available);

private:
    // The icon's place; where the user last clicked it when the tray does not tell; nothing before
    // that, and the window then opens at the pointer.
    std::optional<QRect> anchor() const;
    void removeClickMonitor();
    void closeOnOutsideClick();

    AppState& m_appState;
    TrayIcon& m_tray;
    MouseDownMonitor& m_mouse;
    PopoverSurface& m_surface;
    SteadyClock m_clock;
    std::optional<MouseDownMonitor::Token> m_clickMonitor;
    std::optional<qint64> m_closedByOutsideClickAt;
};
