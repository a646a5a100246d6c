#include "platform/linux/XTestAccessibilityTrust.h"

#include "platform/linux/XTestKeyEventSynthesizer.h"

bool XTestAccessibilityTrust::isTrusted()
{
    return m_synthesizer.isAvailable();
}
