/*
 * Exposes one list row per onboarding step to QML, with roles for each dot's step, whether it is
 * filled and whether it is current. setCurrentStep is the only way the current step changes, and
 * it refreshes the two state roles on every row.
 */
#include "ui/onboarding/OnboardingProgressModel.h"

OnboardingProgressModel::OnboardingProgressModel(QObject* parent) : QAbstractListModel(parent)
{
}

int OnboardingProgressModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the root has children, and it has one row per step in allCases().
    return parent.isValid() ? 0 : int(OnboardingStep::allCases().size());
}

QVariant OnboardingProgressModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, which fromRawValue also rejects, so the check below covers both
    // cases.
    const std::optional<OnboardingStep> step = OnboardingStep::fromRawValue(index.row());
    if (!index.isValid() || !step)
        return {};
    switch (role) {
    case StepRole:
        return step->rawValue();
    case IsFilledRole:
        // Example: with the current step apiSetup (2), rows 0, 1 and 2 are filled and rows 3 and 4
        // are not.
        return step->rawValue() <= m_currentStep.rawValue();
    case IsCurrentRole:
        return *step == m_currentStep;
    default:
        return {};
    }
}

QHash<int, QByteArray> OnboardingProgressModel::roleNames() const
{
    return {{StepRole, "step"}, {IsFilledRole, "isFilled"}, {IsCurrentRole, "isCurrent"}};
}

void OnboardingProgressModel::setCurrentStep(OnboardingStep step)
{
    if (step == m_currentStep)
        return;
    m_currentStep = step;
    // A jump can change the filled state of any row (for example, going back from 4 to 2 empties
    // rows 3 and 4), so the whole range is signalled. StepRole never changes and is left out.
    Q_EMIT dataChanged(index(0), index(rowCount() - 1), {IsFilledRole, IsCurrentRole});
}
