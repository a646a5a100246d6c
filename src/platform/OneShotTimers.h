#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

// Runs an action once, a while from now, on the thread of the object it belongs to.
class OneShotTimers {
public:
    // A started timer. Destroying it cancels the action if it has not run yet.
    class Timer {
    public:
        virtual ~Timer() = default;
    };

    virtual ~OneShotTimers() = default;

    // Runs `action` after `delay` unless the returned timer or `context` is destroyed first; the
    // action belongs to `context` and never runs after it is gone.
    [[nodiscard]] virtual std::unique_ptr<Timer> start(std::chrono::milliseconds delay, QObject& context,
                                                       std::function<void()> action) = 0;
};
