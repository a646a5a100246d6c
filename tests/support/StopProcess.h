#pragma once

#include <QProcess>

#include <csignal>
#include <sys/types.h>

// Asks a process that a test started to end, and kills it when it has not ended within `graceMs`.
inline void stopProcess(QProcess& process, int graceMs = 3000)
{
    process.terminate();
    if (!process.waitForFinished(graceMs))
        process.kill();
    process.waitForFinished(graceMs);
}

// Sends `signal` to a process that a test started, only while it runs: the id of a process that is not
// running reads as 0, and a signal to 0 reaches every process of the test's group, the test runner
// and every other test with it.
inline bool signalProcess(const QProcess& process, int signal)
{
    const qint64 id = process.processId();
    return process.state() == QProcess::Running && id > 0 && ::kill(pid_t(id), signal) == 0;
}
