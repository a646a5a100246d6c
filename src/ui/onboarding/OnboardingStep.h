#pragma once

#include <QList>
#include <QString>

#include <optional>

// The five steps of the first-run wizard, in the order the wizard walks them: the raw values 0 to 4.
class OnboardingStep {
public:
    enum Value : int { welcome = 0, features = 1, apiSetup = 2, permissions = 3, complete = 4 };

    constexpr OnboardingStep(Value value) : m_value(value) {}

    // The step of this raw value; nothing outside 0 to 4.
    static std::optional<OnboardingStep> fromRawValue(int rawValue);
    // Every step in raw-value order.
    static QList<OnboardingStep> allCases();

    constexpr int rawValue() const { return m_value; }
    constexpr Value value() const { return m_value; }

    QString title() const;
    QString subtitle() const;

    friend constexpr bool operator==(OnboardingStep, OnboardingStep) = default;

private:
    Value m_value;
};
