#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

// Watches the mouse buttons going down in other applications, without taking the clicks from them.
// Clicks on this program's own windows are not reported. Handlers run on the main thread.
class MouseDownMonitor {
public:
    enum class Button { left, right };

    using Token = quint64;
    using Handler = std::function<void(Button button)>;

    virtual ~MouseDownMonitor() = default;

    // Reports every left- and right-button press outside this program's windows until the monitor is
    // removed. Empty when the desktop refuses.
    virtual std::optional<Token> addGlobalMonitor(Handler handler) = 0;
    // A handler may remove its own monitor or another one; a removed monitor hears nothing more.
    virtual void removeMonitor(Token token) = 0;
};
