#pragma once

#include "StandInEnd.h"
#include "platform/Clock.h"

#include <QMutex>

// A clock the test sets, also while another thread reads it; its zone is UTC unless the test picks
// another.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(12, 0), QTimeZone::utc()),
                       const QTimeZone& zone = QTimeZone::utc())
        : m_now(std::move(now)), m_zone(zone)
    {
    }

    QDateTime now() const override
    {
        const QMutexLocker locker(&m_mutex);
        return m_now;
    }

    QTimeZone timeZone() const override
    {
        const QMutexLocker locker(&m_mutex);
        return m_zone;
    }

    void set(QDateTime now)
    {
        const QMutexLocker locker(&m_mutex);
        m_now = std::move(now);
    }

    void setTimeZone(QTimeZone zone)
    {
        const QMutexLocker locker(&m_mutex);
        m_zone = std::move(zone);
    }

private:
    mutable QMutex m_mutex;
    QDateTime m_now;
    QTimeZone m_zone;
    // Read by the stores' workers.
    StandInEnd m_end{"FakeClock"};
};
