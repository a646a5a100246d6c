#include "FakeKeyEventMonitor.h"

bool FakeKeyEventMonitor::requestListenAccess()
{
    ++accessRequests;
    if (grantOnRequest)
        listenAccess = true;
    return listenAccess;
}

std::optional<KeyEventMonitor::Token> FakeKeyEventMonitor::addGlobalMonitor(quint64 mask, Handler handler)
{
    if (refuseMonitors)
        return std::nullopt;
    return lastToken = monitors.add(mask, std::move(handler), true);
}

std::optional<KeyEventMonitor::Token> FakeKeyEventMonitor::addLocalMonitor(quint64 mask, Handler handler)
{
    if (refuseMonitors)
        return std::nullopt;
    return lastToken = monitors.add(mask, std::move(handler), false);
}

void FakeKeyEventMonitor::disableByTimeout(Token token)
{
    monitors.setEnabled(token, false);
    monitors.notify(token, {KeyEvent::MonitorDisabledByTimeout, 0, 0});
}
