#pragma once

#include "platform/BackgroundThreads.h"

#include <chrono>
#include <cstdio>

// What a test or benchmark program does once its work has run, before main() returns: as the program
// does at its end, it waits for the work still under way on background threads, so that none runs on
// into the destruction of the statics. Work still running after the bound fails the run; `lastWork`
// names what ran last, for the message.
inline int afterTheRun(int status, const char* lastWork)
{
    constexpr std::chrono::seconds bound{5};
    if (BackgroundThreads::end(bound))
        return status;
    std::fprintf(stderr, "Background work was still under way %lld s after %s\n", static_cast<long long>(bound.count()),
                 lastWork);
    return status == 0 ? 1 : status;
}

inline int afterTheTests(int status)
{
    return afterTheRun(status, "the last test");
}
