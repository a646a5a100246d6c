#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

// Runs an action once, a while from now, or over and over at a steady rhythm, on the thread of the
// object it belongs to; and lets a coroutine wait a while. Every wait of the program's own goes
// through here, so that tests move a fake clock instead of sleeping.
class OneShotTimers {
public:
    // A started timer. Destroying it stops it: an action that has not run yet does not run, and a
    // repeating one runs no more.
    class Timer {
    public:
        virtual ~Timer() = default;
    };

    virtual ~OneShotTimers() = default;

    // Runs `action` after `delay` unless the returned timer or `context` is destroyed first; the
    // action belongs to `context` and never runs after it is gone.
    [[nodiscard]] virtual std::unique_ptr<Timer> start(std::chrono::milliseconds delay, QObject& context,
                                                       std::function<void()> action) = 0;

    // Runs `action` every `period` until the returned timer or `context` is destroyed; the action
    // belongs to `context`. The runs keep to whole periods from the start: one that comes late,
    // because the thread was busy, does not put off those after it. When the thread falls more than
    // a period behind, the runs it missed are dropped and the rhythm starts again from the late one.
    [[nodiscard]] virtual std::unique_ptr<Timer> startRepeating(std::chrono::milliseconds period, QObject& context,
                                                                std::function<void()> action) = 0;

    // Resumes the awaiting coroutine after `delay`, on its thread's event loop. It always resumes, even
    // when whoever awaits is gone meanwhile: a coroutine of an object checks a QPointer to it after
    // the wait. Never ends early.
    [[nodiscard]] QCoro::Task<> sleep(std::chrono::milliseconds delay);
};
