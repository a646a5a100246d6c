#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

// Runs an action once, a while from now, on the thread of the object it belongs to; and lets a coroutine
// wait a while. Every wait of the program's own goes through here, so that tests move a fake clock
// instead of sleeping.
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

    // Resumes the awaiting coroutine after `delay`, on its thread's event loop. It always resumes, even
    // when whoever awaits is gone meanwhile: a coroutine of an object checks a QPointer to it after
    // the wait. Never ends early.
    [[nodiscard]] QCoro::Task<> sleep(std::chrono::milliseconds delay);
};
