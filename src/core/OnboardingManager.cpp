/*
 * Reads and writes the onboarding flag through whichever UserDefaults the manager points at. The
 * shared instance starts on a process-local map and is pointed at the real defaults or back to the
 * map on request.
 */
#include "core/OnboardingManager.h"

#include "platform/UserDefaults.h"

#include <QVariantMap>

namespace {

// Stands in until the composition root installs the real user defaults.
class MemoryUserDefaults final : public UserDefaults {
public:
    QVariant value(const QString& key) const override { return m_values.value(key); }
    void setValue(const QString& key, const QVariant& value) override { m_values.insert(key, value); }
    void removeValue(const QString& key) override { m_values.remove(key); }

private:
    QVariantMap m_values;
};

UserDefaults& memoryDefaults()
{
    // A function-local static, so it lasts until exit and still holds what was written to it
    // before an earlier setSharedBackend call.
    static MemoryUserDefaults memory;
    return memory;
}

} // namespace

OnboardingManager::OnboardingManager(UserDefaults& defaults) : m_defaults(&defaults)
{
}

OnboardingManager& OnboardingManager::shared()
{
    static OnboardingManager instance(memoryDefaults());
    return instance;
}

void OnboardingManager::setSharedBackend(UserDefaults& defaults)
{
    shared().m_defaults = &defaults;
}

void OnboardingManager::releaseSharedBackend()
{
    // Pointing back at the map, not at null, keeps every later access valid.
    shared().m_defaults = &memoryDefaults();
}

bool OnboardingManager::hasCompletedOnboarding() const
{
    return m_defaults->boolean(hasCompletedOnboardingKey()).value_or(false);
}

void OnboardingManager::markOnboardingComplete()
{
    m_defaults->setBool(hasCompletedOnboardingKey(), true);
}

void OnboardingManager::resetOnboarding()
{
    m_defaults->setBool(hasCompletedOnboardingKey(), false);
}
