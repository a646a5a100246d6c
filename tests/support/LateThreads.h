#pragma once

#include <QtGlobal>

// Whether this run holds the background threads back at random (SONDREL_LATE_THREADS, as
// scripts/test --late-threads sets it). What a test measures in real time on such a thread (a sound's
// length and pitch as played) then tells how late the thread ran, not what the code does: such checks
// are left out of those runs.
inline bool backgroundThreadsRunLate()
{
    return !qEnvironmentVariableIsEmpty("SONDREL_LATE_THREADS");
}
