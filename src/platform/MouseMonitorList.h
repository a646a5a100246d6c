#pragma once

#include "platform/MouseDownMonitor.h"

#include <map>
#include <vector>

// The monitors a MouseDownMonitor backend has handed out, and the delivery of clicks to them.
class MouseMonitorList {
public:
    using Token = MouseDownMonitor::Token;
    using Handler = MouseDownMonitor::Handler;

    Token add(Handler handler)
    {
        const Token token = m_nextToken++;
        m_handlers.emplace(token, std::move(handler));
        return token;
    }
    bool remove(Token token) { return m_handlers.erase(token) > 0; }
    bool isEmpty() const { return m_handlers.empty(); }

    // Hands the click to every monitor in the order they were added. A monitor that an earlier
    // handler removed is skipped; one added meanwhile hears the next click.
    void deliver(MouseDownMonitor::Button button)
    {
        std::vector<Token> receivers;
        for (const auto& entry : m_handlers)
            receivers.push_back(entry.first);
        for (const Token token : receivers) {
            const auto found = m_handlers.find(token);
            if (found == m_handlers.end())
                continue;
            // A copy: the handler may remove its own monitor.
            const Handler handler = found->second;
            handler(button);
        }
    }

private:
    std::map<Token, Handler> m_handlers;
    Token m_nextToken = 1;
};
