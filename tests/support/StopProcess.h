#pragma once

#include <QProcess>

// Asks a process that a test started to end, and kills it when it has not ended within `graceMs`.
inline void stopProcess(QProcess& process, int graceMs = 3000)
{
    process.terminate();
    if (!process.waitForFinished(graceMs))
        process.kill();
    process.waitForFinished(graceMs);
}
