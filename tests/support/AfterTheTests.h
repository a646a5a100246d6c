#pragma once

#include "platform/BackgroundThreads.h"

#include <chrono>
#include <cstdio>

// What a test program does once its tests have run, before main() returns: as the program does at its
// end, it waits for the work still under way on background threads, so that none runs on into the
// destruction of the statics. Work still running after the bound fails the run.
inline int afterTheTests(int status)
{
    constexpr std::chrono::seconds bound{5};
    if (BackgroundThreads::end(bound))
        return status;
    std::fprintf(stderr, "Background work was still under way %lld s after the last test\n",
                 static_cast<long long>(bound.count()));
    return status == 0 ? 1 : status;
}
