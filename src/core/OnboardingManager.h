#pragma once

#include <QString>

class UserDefaults;

// Whether the user has finished the first-run wizard: a boolean under "hasCompletedOnboarding" in the
// user defaults, read anew at every access. Used on the main thread.
class OnboardingManager {
public:
    explicit OnboardingManager(UserDefaults& defaults);

    OnboardingManager(const OnboardingManager&) = delete;
    OnboardingManager& operator=(const OnboardingManager&) = delete;

    // The process-wide instance. The composition root gives it the user defaults once, before first use,
    // and takes them back before they go; outside that time the flag lives in memory only, so an
    // unconfigured program shows the wizard at every start.
    static OnboardingManager& shared();
    static void setSharedBackend(UserDefaults& defaults);
    static void releaseSharedBackend();

    static QString hasCompletedOnboardingKey() { return QStringLiteral("hasCompletedOnboarding"); }

    // False when the key was never written or holds something other than a boolean.
    bool hasCompletedOnboarding() const;
    void markOnboardingComplete();
    // Stores false; the key stays present.
    void resetOnboarding();

private:
    UserDefaults* m_defaults;
};
