#pragma once

#include "platform/OneShotTimers.h"

// Qt's precise timers, on the event loop of the context's thread; the same on every platform.
class QtOneShotTimers final : public OneShotTimers {
public:
    std::unique_ptr<Timer> start(std::chrono::milliseconds delay, QObject& context,
                                 std::function<void()> action) override;
    std::unique_ptr<Timer> startRepeating(std::chrono::milliseconds period, QObject& context,
                                          std::function<void()> action) override;
};
