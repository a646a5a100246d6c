#pragma once

#include "ui/onboarding/OnboardingStep.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The wizard's progress dots, one per step in raw-value order: a dot is filled for the current step
// and every step before it, and the current step's dot is the large one.
class OnboardingProgressModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding model owns its progress dots.")

public:
    enum Role { StepRole = Qt::UserRole + 1, IsFilledRole, IsCurrentRole };

    explicit OnboardingProgressModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setCurrentStep(OnboardingStep step);

private:
    OnboardingStep m_currentStep = OnboardingStep::welcome;
};
