#pragma once

#include "platform/SingleInstance.h"

// A session the test decides on: `running` is whether another process of the program holds it;
// launch() is a later launch handing over to this one.
class FakeSingleInstance final : public SingleInstance {
public:
    bool claim() override
    {
        ++claims;
        return !running;
    }
    void setHandOverHandler(std::function<void()> handler) override { onHandOver = std::move(handler); }

    void launch()
    {
        if (onHandOver)
            onHandOver();
    }

    bool running = false;
    int claims = 0;
    std::function<void()> onHandOver;
};
