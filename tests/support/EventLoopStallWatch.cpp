#include "EventLoopStallWatch.h"

#include <algorithm>

EventLoopStallWatch::EventLoopStallWatch(std::chrono::milliseconds interval) : m_interval(interval)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(interval);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
    m_timer.start();
    m_sinceTick.start();
}

std::chrono::microseconds EventLoopStallWatch::longestStall() const
{
    const qint64 current = m_sinceTick.nsecsElapsed() - m_interval.count();
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::nanoseconds(std::max<qint64>({m_longestNs, current, 0})));
}

void EventLoopStallWatch::restart()
{
    m_longestNs = 0;
    m_ticks = 0;
    m_sinceTick.restart();
}

void EventLoopStallWatch::tick()
{
    m_longestNs = std::max(m_longestNs, m_sinceTick.nsecsElapsed() - m_interval.count());
    m_sinceTick.restart();
    ++m_ticks;
}
