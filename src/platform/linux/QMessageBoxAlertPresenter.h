#pragma once

#include "platform/AlertPresenter.h"

// Alerts as message boxes titled with the program's name: the message as the box's text, the
// informative text under it. The box is shown above other windows without being activated, so the
// keyboard focus stays where it was; a click on the box gives it the focus as usual. It is not
// modal (Qt would activate it). Escape and the window's close button choose the last button. The
// box runs without an event loop of its own and deletes itself when dismissed. Needs a QApplication.
class QMessageBoxAlertPresenter final : public AlertPresenter {
public:
    static constexpr const char* windowTitle = "Sondrel";

    [[nodiscard]] QCoro::Task<Answer> showWarning(Alert alert) override;
};
