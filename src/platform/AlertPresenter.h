#pragma once

#include <QString>

// Alerts that tell the user an operation failed. Titles and texts are shown as plain text.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;

    // Shows a warning with the title, the text and one "OK" button, and returns without waiting for
    // the user to dismiss it.
    virtual void showWarning(const QString& title, const QString& text) = 0;
};
