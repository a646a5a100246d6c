#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>

// Notes how late a short repeating timer on the calling thread fires while that thread's event loop
// runs: the longest time the loop went without turning, which is what a user of a window would feel.
class EventLoopStallWatch {
public:
    // For tests: how long a stand-in service keeps a caller waiting, long enough to tell a thread that
    // waits from one that goes on, and the stall tolerated meanwhile, well above a loaded machine's
    // timer delays.
    static constexpr std::chrono::milliseconds serviceStall{800};
    static constexpr std::chrono::milliseconds toleratedStall{300};

    explicit EventLoopStallWatch(std::chrono::milliseconds interval = std::chrono::milliseconds(2));

    // The longest lateness of a firing against the time it was due (the timer keeps its schedule
    // while it is on time, and starts a new one an interval after a late firing); a firing still
    // due counts up to now.
    std::chrono::microseconds longestStall() const;
    // How often the timer fired.
    int ticks() const { return m_ticks; }
    // Forgets what was noted so far and starts a new schedule, the next firing due an interval from
    // now: the time before the restart, when the loop may not have run at all, is no stall.
    void restart();

private:
    void tick();

    std::chrono::nanoseconds m_interval;
    QTimer m_timer;
    QElapsedTimer m_clock;
    // When the next firing is due, on m_clock.
    qint64 m_dueNs = 0;
    qint64 m_longestNs = 0;
    int m_ticks = 0;
};
