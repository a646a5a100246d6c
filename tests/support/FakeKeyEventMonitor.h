#pragma once

#include "platform/KeyEventMonitor.h"

#include <map>

// A keyboard the test types on. deliver() hands an event to every enabled global monitor whose mask
// holds its type, as a desktop would; local monitors receive nothing, as on X11. `listenAccess` is
// the answer to the access check, `grantOnRequest` the user's answer when asked, and
// `refuseMonitors` makes the desktop refuse new monitors.
class FakeKeyEventMonitor final : public KeyEventMonitor {
public:
    struct Monitor {
        quint64 mask = 0;
        Handler handler;
        bool global = true;
        bool enabled = true;
    };

    bool hasListenAccess() const override { return listenAccess; }
    bool requestListenAccess() override;
    std::optional<Token> addGlobalMonitor(quint64 mask, Handler handler) override;
    std::optional<Token> addLocalMonitor(quint64 mask, Handler handler) override;
    void setMonitorEnabled(Token token, bool enabled) override;
    void removeMonitor(Token token) override;

    void deliver(const KeyEvent& event);
    // The desktop stops delivering to a monitor that took too long and tells it so.
    void disableByTimeout(Token token);

    bool listenAccess = true;
    bool grantOnRequest = false;
    bool refuseMonitors = false;
    int accessRequests = 0;
    std::map<Token, Monitor> monitors;

private:
    std::optional<Token> add(quint64 mask, Handler handler, bool global);

    Token m_nextToken = 1;
};
