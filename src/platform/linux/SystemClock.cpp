/*
 * Gives the current time in UTC, and the system zone looked up under a lock.
 */
#include "platform/linux/SystemClock.h"

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

QTimeZone SystemClock::timeZone() const
{
    const QMutexLocker locker(&m_zoneMutex);
    return QTimeZone::systemTimeZone();
}
