#pragma once

#include "platform/UserDefaults.h"

// Whether the user went through the first-run wizard: the user defaults' boolean
// "hasCompletedOnboarding", false when it was never written.
inline bool hasCompletedOnboarding(const UserDefaults& defaults)
{
    return defaults.boolean(QStringLiteral("hasCompletedOnboarding")).value_or(false);
}
