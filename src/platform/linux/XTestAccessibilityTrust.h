#pragma once

#include "platform/AccessibilityTrust.h"

class XTestKeyEventSynthesizer;

// On X11 nothing grants or withholds the trust: the paste's keys reach other applications when the
// X server offers XTest, which is what the synthesizer that posts them found on its connection.
// There is no prompt to show.
class XTestAccessibilityTrust final : public AccessibilityTrust {
public:
    explicit XTestAccessibilityTrust(const XTestKeyEventSynthesizer& synthesizer) : m_synthesizer(synthesizer) {}

    bool isTrusted() override;
    bool requestTrust() override { return isTrusted(); }

private:
    const XTestKeyEventSynthesizer& m_synthesizer;
};
