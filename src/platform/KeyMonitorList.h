#pragma once

#include "platform/KeyEventMonitor.h"

#include <map>

// The monitors a KeyEventMonitor backend has handed out, and the delivery of events to them.
class KeyMonitorList {
public:
    using Token = KeyEventMonitor::Token;
    using Handler = KeyEventMonitor::Handler;

    Token add(quint64 mask, Handler handler, bool global);
    // Whether the token named a monitor whose state changed.
    bool setEnabled(Token token, bool enabled);
    bool remove(Token token);

    bool hasEnabledGlobal() const;
    std::size_t size() const { return m_monitors.size(); }
    bool isEmpty() const { return m_monitors.empty(); }
    bool isEnabled(Token token) const;

    // Hands the event to every enabled global monitor whose mask holds its type, in the order they
    // were added. A handler may add, remove or disable monitors meanwhile; a monitor removed or
    // disabled by an earlier handler is skipped.
    void deliver(const KeyEvent& event);
    // Hands a notice from the platform to one monitor, whatever its mask and state.
    void notify(Token token, const KeyEvent& event);

private:
    struct Monitor {
        quint64 mask = 0;
        Handler handler;
        bool global = true;
        bool enabled = true;
    };

    std::map<Token, Monitor> m_monitors;
    Token m_nextToken = 1;
};
