#pragma once

#include "platform/KeyEventMonitor.h"
#include "platform/KeyMonitorList.h"

// A keyboard the test types on. deliver() hands an event to every enabled global monitor whose mask
// holds its type, as a desktop would; local monitors receive nothing, as on X11. `listenAccess` is
// the answer to the access check, `grantOnRequest` the user's answer when asked, and
// `refuseMonitors` makes the desktop refuse new monitors.
class FakeKeyEventMonitor final : public KeyEventMonitor {
public:
    bool hasListenAccess() const override { return listenAccess; }
    bool requestListenAccess() override;
    std::optional<Token> addGlobalMonitor(quint64 mask, Handler handler) override;
    std::optional<Token> addLocalMonitor(quint64 mask, Handler handler) override;
    void setMonitorEnabled(Token token, bool enabled) override { monitors.setEnabled(token, enabled); }
    void removeMonitor(Token token) override { monitors.remove(token); }

    void deliver(const KeyEvent& event) { monitors.deliver(event); }
    // The desktop stops delivering to a monitor that took too long and tells it so.
    void disableByTimeout(Token token);

    bool listenAccess = true;
    bool grantOnRequest = false;
    bool refuseMonitors = false;
    int accessRequests = 0;
    KeyMonitorList monitors;
    // The token of the last monitor handed out.
    std::optional<Token> lastToken;
};
