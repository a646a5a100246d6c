/*
 * Converts raw integers to steps with a bounds check, lists every step in order, and gives each
 * step the heading and subheading the wizard shows.
 */
#include "ui/onboarding/OnboardingStep.h"

std::optional<OnboardingStep> OnboardingStep::fromRawValue(int rawValue)
{
    // Relies on welcome and complete being the lowest and highest values with no gap between them.
    // Both -1 and 5 give nullopt, which is what stops advance() and goBack() at the ends.
    if (rawValue < welcome || rawValue > complete)
        return std::nullopt;
    return OnboardingStep(static_cast<Value>(rawValue));
}

QList<OnboardingStep> OnboardingStep::allCases()
{
    // Row order in the progress model follows this list, so each position must equal its step's
    // raw value.
    return {welcome, features, apiSetup, permissions, complete};
}

QString OnboardingStep::title() const
{
    switch (m_value) {
    case welcome:
        return QStringLiteral("Welcome to Sondrel");
    case features:
        return QStringLiteral("How It Works");
    case apiSetup:
        return QStringLiteral("API Configuration");
    case permissions:
        return QStringLiteral("Permissions");
    case complete:
        return QStringLiteral("You're All Set!");
    }
    // The switch names every enumerator, so this return only serves a value outside them.
    return {};
}

QString OnboardingStep::subtitle() const
{
    switch (m_value) {
    case welcome:
        return QStringLiteral("Transform your voice into text with AI-powered intelligence");
    case features:
        return QStringLiteral("Smart voice input that adapts to your workflow");
    case apiSetup:
        return QStringLiteral("Connect your API keys to get started");
    case permissions:
        return QStringLiteral("Grant access to enable voice recording");
    case complete:
        return QStringLiteral("Start using Sondrel right away");
    }
    return {};
}
