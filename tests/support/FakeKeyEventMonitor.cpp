#include "FakeKeyEventMonitor.h"

#include <vector>

bool FakeKeyEventMonitor::requestListenAccess()
{
    ++accessRequests;
    if (grantOnRequest)
        listenAccess = true;
    return listenAccess;
}

std::optional<KeyEventMonitor::Token> FakeKeyEventMonitor::addGlobalMonitor(quint64 mask, Handler handler)
{
    return add(mask, std::move(handler), true);
}

std::optional<KeyEventMonitor::Token> FakeKeyEventMonitor::addLocalMonitor(quint64 mask, Handler handler)
{
    return add(mask, std::move(handler), false);
}

std::optional<KeyEventMonitor::Token> FakeKeyEventMonitor::add(quint64 mask, Handler handler, bool global)
{
    if (refuseMonitors)
        return std::nullopt;
    const Token token = m_nextToken++;
    monitors.emplace(token, Monitor{mask, std::move(handler), global, true});
    return token;
}

void FakeKeyEventMonitor::setMonitorEnabled(Token token, bool enabled)
{
    if (const auto found = monitors.find(token); found != monitors.end())
        found->second.enabled = enabled;
}

void FakeKeyEventMonitor::removeMonitor(Token token)
{
    monitors.erase(token);
}

void FakeKeyEventMonitor::deliver(const KeyEvent& event)
{
    std::vector<Token> receivers;
    for (const auto& [token, monitor] : monitors) {
        if (monitor.global && monitor.enabled && (monitor.mask & KeyEvent::maskOf(event.type)))
            receivers.push_back(token);
    }
    for (const Token token : receivers) {
        const auto found = monitors.find(token);
        if (found != monitors.end() && found->second.enabled)
            Handler(found->second.handler)(event);
    }
}

void FakeKeyEventMonitor::disableByTimeout(Token token)
{
    const auto found = monitors.find(token);
    if (found == monitors.end())
        return;
    found->second.enabled = false;
    Handler(found->second.handler)({KeyEvent::MonitorDisabledByTimeout, 0, 0});
}
