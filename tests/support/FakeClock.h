#pragma once

#include "platform/Clock.h"

// A clock the test sets; its zone is UTC unless the test picks another.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(12, 0), QTimeZone::utc()),
                       QTimeZone zone = QTimeZone::utc())
        : m_now(std::move(now)), m_zone(std::move(zone))
    {
    }

    QDateTime now() const override { return m_now; }
    QTimeZone timeZone() const override { return m_zone; }

    void set(QDateTime now) { m_now = std::move(now); }
    void setTimeZone(QTimeZone zone) { m_zone = std::move(zone); }

private:
    QDateTime m_now;
    QTimeZone m_zone;
};
