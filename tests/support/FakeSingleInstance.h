#pragma once

#include "platform/SingleInstance.h"

// A display the test decides on: `running` is whether another process of the program holds it, and
// `answers` whether that process can be reached; launch() is a later launch handing over to this one.
class FakeSingleInstance final : public SingleInstance {
public:
    Claim claim() override
    {
        ++claims;
        if (!running)
            return Claim::taken;
        return answers ? Claim::handedOver : Claim::unanswered;
    }
    void setHandOverHandler(std::function<void()> handler) override { onHandOver = std::move(handler); }

    void launch()
    {
        if (onHandOver)
            onHandOver();
    }

    bool running = false;
    bool answers = true;
    int claims = 0;
    std::function<void()> onHandOver;
};
