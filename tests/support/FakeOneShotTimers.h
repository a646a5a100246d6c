#pragma once

#include "platform/OneShotTimers.h"

#include <QPointer>

#include <cstdint>
#include <vector>

// Timers on a clock that moves only when the test advances it.
class FakeOneShotTimers final : public OneShotTimers {
public:
    std::unique_ptr<Timer> start(std::chrono::milliseconds delay, QObject& context,
                                 std::function<void()> action) override;

    // Moves the clock on by `span` and runs, in the order in which they fall due (those due together
    // in the order they were started), the actions of every timer that falls due meanwhile, also of
    // timers that those actions start.
    void advance(std::chrono::milliseconds span);
    std::chrono::milliseconds now() const { return m_now; }
    // Timers that are still to run: neither run, cancelled, nor gone with their context.
    int pendingCount() const;
    // Timers started so far, whatever became of them.
    std::uint64_t startedCount() const { return m_started; }

private:
    struct Entry {
        std::chrono::milliseconds due;
        std::uint64_t order;
        QPointer<QObject> context;
        std::function<void()> action;
        std::shared_ptr<bool> cancelled;
    };

    std::chrono::milliseconds m_now{0};
    std::uint64_t m_started = 0;
    std::vector<Entry> m_entries;
};
