#pragma once

#include <QDir>
#include <QFile>

#include <ctime>
#include <sys/resource.h>

// The process's own use of the machine, for the idle and drawing measurements.
inline double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// How many times the process gave up the processor, waking up again afterwards.
inline long contextSwitches()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// The CPU time another process has used, summed over its threads, in seconds (from the scheduler's
// nanosecond counts); negative when it cannot be read.
inline double cpuSecondsOf(qint64 pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return -1;
    double seconds = 0;
    for (const QString& thread : threads) {
        QFile stat(tasks + QLatin1Char('/') + thread + QStringLiteral("/schedstat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        seconds += stat.readAll().split(' ').value(0).toDouble() / 1e9;
    }
    return seconds;
}
