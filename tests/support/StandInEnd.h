#pragma once

#include "ReadyDeadline.h"
#include "platform/BackgroundThreads.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

// The last member of a stand-in that background threads call (through a recorder's, the key store's or
// a store's worker): as the stand-in goes, before its other members do, it waits until no background
// thread is at work, so that none comes to the stand-in after it has gone, whatever order a test's
// objects go in. A stand-in that goes on another thread than the one that made it is let go by the work
// that shared it (its last holder), and waits for nothing: nobody else reaches it.
class StandInEnd {
public:
    explicit StandInEnd(const char* standIn) : m_standIn(standIn) {}
    StandInEnd(const StandInEnd&) = delete;
    StandInEnd& operator=(const StandInEnd&) = delete;

    ~StandInEnd()
    {
        if (std::this_thread::get_id() != m_home ||
            BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(readyDeadlineMs)))
            return;
        // Going on would hand the work freed memory.
        std::fprintf(stderr, "%s went while background work that may call it was still under way %d ms later\n",
                     m_standIn, readyDeadlineMs);
        std::abort();
    }

private:
    const char* m_standIn;
    std::thread::id m_home = std::this_thread::get_id();
};
