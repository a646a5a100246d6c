#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

// The wall clock and the user's time zone.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual QTimeZone timeZone() const = 0;

    // The current calendar date where the user is.
    QDate today() const { return now().toTimeZone(timeZone()).date(); }
};
