#pragma once

#include "platform/Clock.h"

#include <QMutex>

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    QTimeZone timeZone() const override;

private:
    // Qt promises reentrancy, not thread-safety, for the system zone's lookup.
    mutable QMutex m_zoneMutex;
};
