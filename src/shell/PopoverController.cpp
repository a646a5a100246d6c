#include "shell/PopoverController.h"

#include "core/AppState.h"
#include "platform/TrayIcon.h"
#include "shell/PopoverSurface.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

qint64 monotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer.elapsed();
}

} // namespace

PopoverController::PopoverController(AppState& appState, TrayIcon& tray, MouseDownMonitor& mouse,
                                     PopoverSurface& surface, SteadyClock clock)
    : m_appState(appState), m_tray(tray), m_mouse(mouse), m_surface(surface),
      m_clock(clock ? std::move(clock) : SteadyClock(monotonicMs))
{
}

PopoverController::~PopoverController()
{
    removeClickMonitor();
}

void PopoverController::togglePopover()
{
    if (m_surface.isShown()) {
        closePopover();
        return;
    }
    if (m_closedByOutsideClickAt && m_clock() - *m_closedByOutsideClickAt < sameClickMs)
        return;
    showPopover();
}

void PopoverController::showPopover()
{
    m_closedByOutsideClickAt.reset();
    m_appState.checkDateChange();
    m_surface.show(anchor());
    // A monitor left from an opening that ended without closePopover() would close this one too.
    removeClickMonitor();
    m_clickMonitor = m_mouse.addGlobalMonitor([this](MouseDownMonitor::Button) { closeOnOutsideClick(); });
}

std::optional<QRect> PopoverController::anchor() const
{
    if (const std::optional<QRect> icon = m_tray.geometry())
        return icon;
    // A tray that keeps the icon's place to itself: where the user last clicked the icon.
    if (const std::optional<QPoint> point = m_tray.activationPoint())
        return QRect(*point, QSize(1, 1));
    return std::nullopt;
}

void PopoverController::closePopover()
{
    m_surface.close();
    removeClickMonitor();
}

void PopoverController::closeOnOutsideClick()
{
    m_closedByOutsideClickAt = m_clock();
    closePopover();
}

void PopoverController::removeClickMonitor()
{
    if (m_clickMonitor) {
        m_mouse.removeMonitor(*m_clickMonitor);
        m_clickMonitor.reset();
    }
}

QPoint PopoverController::placement(const QRect& anchor, const QSize& size, const QRect& available)
{
    int x = anchor.left() + anchor.width() / 2 - size.width() / 2;
    int y = anchor.bottom() + 1 + anchorGap;
    if (y + size.height() > available.bottom() + 1 && anchor.top() - anchorGap - size.height() >= available.top())
        y = anchor.top() - anchorGap - size.height();
    x = std::max(available.left(), std::min(x, available.right() + 1 - size.width()));
    y = std::max(available.top(), std::min(y, available.bottom() + 1 - size.height()));
    return {x, y};
}
