#include "platform/KeyMonitorList.h"

#include <algorithm>
#include <vector>

KeyMonitorList::Token KeyMonitorList::add(quint64 mask, Handler handler, bool global)
{
    const Token token = m_nextToken++;
    m_monitors.emplace(token, Monitor{mask, std::move(handler), global, true});
    return token;
}

bool KeyMonitorList::setEnabled(Token token, bool enabled)
{
    const auto found = m_monitors.find(token);
    if (found == m_monitors.end() || found->second.enabled == enabled)
        return false;
    found->second.enabled = enabled;
    return true;
}

bool KeyMonitorList::remove(Token token)
{
    return m_monitors.erase(token) > 0;
}

bool KeyMonitorList::hasEnabledGlobal() const
{
    return std::any_of(m_monitors.begin(), m_monitors.end(),
                       [](const auto& entry) { return entry.second.global && entry.second.enabled; });
}

bool KeyMonitorList::isEnabled(Token token) const
{
    const auto found = m_monitors.find(token);
    return found != m_monitors.end() && found->second.enabled;
}

void KeyMonitorList::deliver(const KeyEvent& event)
{
    std::vector<Token> receivers;
    for (const auto& [token, monitor] : m_monitors) {
        if (monitor.global && monitor.enabled && (monitor.mask & KeyEvent::maskOf(event.type)))
            receivers.push_back(token);
    }
    for (const Token token : receivers) {
        if (isEnabled(token))
            notify(token, event);
    }
}

void KeyMonitorList::notify(Token token, const KeyEvent& event)
{
    const auto found = m_monitors.find(token);
    if (found == m_monitors.end())
        return;
    // A copy: the handler may remove its own monitor.
    const Handler handler = found->second.handler;
    handler(event);
}
