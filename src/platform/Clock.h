#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

// The wall clock and the user's time zone. The wall clock can jump (the user or the network time
// sets it): durations are measured with a monotonic timer instead.
//
// Implementations are thread-safe: the history store reads the clock on its own thread.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual QTimeZone timeZone() const = 0;

    // The current calendar date where the user is.
    QDate today() const { return now().toTimeZone(timeZone()).date(); }
};
