#pragma once

#include "platform/AlertPresenter.h"

#include <QHash>
#include <QPointer>
#include <QString>

class QMessageBox;

// Alerts as message boxes titled with the program's name: the message as the box's text, the
// informative text under it. The box is shown above other windows without being activated, so the
// keyboard focus stays where it was; a click on the box gives it the focus as usual. It is not
// modal (Qt would activate it). Escape and the window's close button choose the last button. The
// box runs without an event loop of its own and deletes itself when dismissed. Needs a QApplication.
//
// Nothing dismisses a box that never had the focus, so alerts of one kind (the same message and
// buttons) share one box: a new one puts its informative text in the box on screen, and its task
// gets the answer, while the tasks of the alerts it replaced end with none.
class QMessageBoxAlertPresenter final : public AlertPresenter {
public:
    static constexpr const char* windowTitle = "Sondrel";

    [[nodiscard]] QCoro::Task<Answer> showWarning(Alert alert) override;

private:
    static QMessageBox* makeBox(const Alert& alert);

    // The box on screen for each kind of alert.
    QHash<QString, QPointer<QMessageBox>> m_shown;
};
