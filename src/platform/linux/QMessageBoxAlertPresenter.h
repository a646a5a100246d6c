#pragma once

#include "platform/AlertPresenter.h"

// Warnings as application-modal message boxes. Needs a QApplication.
class QMessageBoxAlertPresenter final : public AlertPresenter {
public:
    // The box is shown without an event loop of its own and deletes itself when dismissed.
    void showWarning(const QString& title, const QString& text) override;
};
