#pragma once

#include <QEventLoop>
#include <QTimer>

#include <functional>

// Runs the event loop until `condition` holds, looking every millisecond, or until `timeoutMs` have
// passed; whether it holds. Unlike QTest's waits, it never sleeps while events are pending, which
// would delay the code under measurement.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    check.callOnTimeout([&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start(1);
    loop.exec();
    return condition();
}
