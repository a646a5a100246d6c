#pragma once

#include "platform/MouseDownMonitor.h"
#include "platform/MouseMonitorList.h"

// A mouse the test clicks with in another application: click() reaches every installed monitor, as
// a click outside this program's windows would. `refuseMonitors` makes the desktop refuse new ones.
class FakeMouseDownMonitor final : public MouseDownMonitor {
public:
    std::optional<Token> addGlobalMonitor(Handler handler) override
    {
        if (refuseMonitors)
            return std::nullopt;
        return monitors.add(std::move(handler));
    }
    void removeMonitor(Token token) override { monitors.remove(token); }

    void click(Button button = Button::left) { monitors.deliver(button); }
    bool hasMonitors() const { return !monitors.isEmpty(); }

    bool refuseMonitors = false;
    MouseMonitorList monitors;
};
