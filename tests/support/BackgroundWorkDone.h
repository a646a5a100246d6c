#pragma once

#include "ReadyDeadline.h"
#include "platform/BackgroundThreads.h"

#include <chrono>

// Waits, as the program's end does, until the work handed to background threads is done (the key
// store's reads and stores, a recorder's last stop, a store's last writes), so that what that work
// uses may go. Tells whether it is done.
inline bool waitForBackgroundWork()
{
    return BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(readyDeadlineMs));
}

// A member declared after the stand-ins that background work uses and before what hands it work
// (a recorder): its destruction, between theirs, waits for that work.
struct BackgroundWorkSettles {
    BackgroundWorkSettles() = default;
    BackgroundWorkSettles(const BackgroundWorkSettles&) = delete;
    BackgroundWorkSettles& operator=(const BackgroundWorkSettles&) = delete;
    ~BackgroundWorkSettles() { waitForBackgroundWork(); }
};
