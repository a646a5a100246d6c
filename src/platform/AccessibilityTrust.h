#pragma once

// Whether the desktop lets this program act for the user in other applications: the synthetic key
// presses of the paste reach them only with this trust.
class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;

    // Asks the user nothing.
    virtual bool isTrusted() = 0;
    // Shows the desktop's own prompt for the trust when it is missing, where the desktop has one,
    // and tells whether the program is trusted now (the user's answer comes later).
    virtual bool requestTrust() = 0;
};
