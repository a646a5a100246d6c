#pragma once

#include "platform/AccessibilityTrust.h"

// Trust as the test decides it: `trusted` is the answer; `prompts` counts the requests that would
// have shown the desktop's prompt (those made while not trusted).
class FakeAccessibilityTrust final : public AccessibilityTrust {
public:
    bool isTrusted() override { return trusted; }
    bool requestTrust() override
    {
        if (!trusted)
            ++prompts;
        return trusted;
    }

    bool trusted = true;
    int prompts = 0;
};
