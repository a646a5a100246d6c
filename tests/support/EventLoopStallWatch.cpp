#include "EventLoopStallWatch.h"

#include <algorithm>

EventLoopStallWatch::EventLoopStallWatch(std::chrono::milliseconds interval) : m_interval(interval)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(interval);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
    m_clock.start();
    restart();
}

std::chrono::microseconds EventLoopStallWatch::longestStall() const
{
    const qint64 current = m_clock.nsecsElapsed() - m_dueNs;
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::nanoseconds(std::max<qint64>({m_longestNs, current, 0})));
}

void EventLoopStallWatch::restart()
{
    m_longestNs = 0;
    m_ticks = 0;
    m_timer.start();
    m_dueNs = m_clock.nsecsElapsed() + m_interval.count();
}

void EventLoopStallWatch::tick()
{
    const qint64 now = m_clock.nsecsElapsed();
    m_longestNs = std::max(m_longestNs, now - m_dueNs);
    // A precise timer keeps its schedule; once it has fallen behind, it starts a new one from now.
    m_dueNs += m_interval.count();
    if (m_dueNs <= now)
        m_dueNs = now + m_interval.count();
    ++m_ticks;
}
