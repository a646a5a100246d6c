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
    // Falls due at whole periods from its start, as Qt's precise repeating timer does: a run that
    // comes late leaves the next one where it was, unless the next one's time has passed too, in
    // which case it falls due a period after the late run.
    std::unique_ptr<Timer> startRepeating(std::chrono::milliseconds period, QObject& context,
                                          std::function<void()> action) override;

    // Moves the clock on by `span` and runs, in the order in which they fall due (those due together
    // in the order they were started or last ran), the actions of every timer that falls due
    // meanwhile, also of timers that those actions start, each as late as setLateness() says.
    void advance(std::chrono::milliseconds span);
    std::chrono::milliseconds now() const { return m_now; }
    // Makes every action from now on run `lateness` after its time, as on a thread that is busy when
    // its timers fall due: while the action runs, the clock reads that later moment, and the timers it
    // starts count from there.
    void setLateness(std::chrono::milliseconds lateness) { m_lateness = lateness; }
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
        // Zero for a timer that runs once.
        std::chrono::milliseconds period{0};
    };

    std::unique_ptr<Timer> add(Entry entry);

    std::chrono::milliseconds m_now{0};
    std::chrono::milliseconds m_lateness{0};
    std::uint64_t m_started = 0;
    std::uint64_t m_order = 0;
    std::vector<Entry> m_entries;
};
