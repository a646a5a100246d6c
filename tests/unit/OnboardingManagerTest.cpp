/*
 * OnboardingManager keeps a "hasCompletedOnboarding" boolean in a user-defaults backend and reads
 * it afresh on each query. A value that is not a boolean counts as false. The shared instance uses
 * whatever backend setSharedBackend last gave it. After releaseSharedBackend it falls back to a
 * flag held in memory.
 */
#include "core/OnboardingManager.h"

#include "FakeUserDefaults.h"

#include <gtest/gtest.h>

TEST(OnboardingManagerTest, TheFlagIsFalseUntilMarkedAndFalseAgainAfterAReset)
{
    FakeUserDefaults defaults;
    OnboardingManager manager(defaults);
    EXPECT_FALSE(manager.hasCompletedOnboarding()) << "a domain without the key";

    manager.markOnboardingComplete();
    EXPECT_TRUE(manager.hasCompletedOnboarding());
    // The flag is stored as a real boolean, not as text or a number.
    EXPECT_EQ(defaults.values.value("hasCompletedOnboarding"), QVariant(true));

    manager.resetOnboarding();
    EXPECT_FALSE(manager.hasCompletedOnboarding());
    EXPECT_EQ(defaults.values.value("hasCompletedOnboarding"), QVariant(false)) << "the key stays, holding false";
}

TEST(OnboardingManagerTest, ReadsTheDefaultsAnewAtEveryAccessAndTakesOnlyABoolean)
{
    FakeUserDefaults defaults;
    OnboardingManager manager(defaults);
    defaults.values.insert("hasCompletedOnboarding", true);
    EXPECT_TRUE(manager.hasCompletedOnboarding());
    // A string "true" is not read as the flag, so the flag reads false.
    defaults.values.insert("hasCompletedOnboarding", QStringLiteral("true"));
    EXPECT_FALSE(manager.hasCompletedOnboarding()) << "a text is not the flag";
}

// The root's defaults are used until it takes them back; then the process-wide instance, which
// outlives them, keeps the flag in memory.
TEST(OnboardingManagerTest, TheSharedInstanceUsesTheDefaultsTheRootGaveItUntilItTakesThemBack)
{
    {
        FakeUserDefaults defaults;
        defaults.values.insert("hasCompletedOnboarding", true);
        OnboardingManager::setSharedBackend(defaults);
        EXPECT_TRUE(OnboardingManager::shared().hasCompletedOnboarding());

        FakeUserDefaults other;
        // Setting a second backend replaces the first, and writes from then on land in it.
        OnboardingManager::setSharedBackend(other);
        OnboardingManager::shared().markOnboardingComplete();
        EXPECT_EQ(other.values.value("hasCompletedOnboarding"), QVariant(true));
        EXPECT_EQ(&OnboardingManager::shared(), &OnboardingManager::shared());
        // The backend is released before the defaults go out of scope, so the shared instance
        // never touches them once they are destroyed.
        OnboardingManager::releaseSharedBackend();
    }
    // After the release the flag starts false in memory, even though the last backend held true.
    EXPECT_FALSE(OnboardingManager::shared().hasCompletedOnboarding());
    OnboardingManager::shared().markOnboardingComplete();
    EXPECT_TRUE(OnboardingManager::shared().hasCompletedOnboarding());
    // The shared instance lives for the whole process, so the flag is cleared for whatever runs
    // after this test.
    OnboardingManager::shared().resetOnboarding();
}
