#pragma once

#include "QtPrinters.h"
#include "platform/AlertPresenter.h"

#include <QList>

#include <functional>
#include <ostream>

inline void PrintTo(const AlertPresenter::Alert& alert, std::ostream* out)
{
    PrintTo(alert.messageText, out);
    *out << " / ";
    PrintTo(alert.informativeText, out);
    *out << ' ';
    PrintTo(alert.buttons, out);
}

// Records every alert it was asked to show; `onShow` runs as each one arrives, and the user answers
// each at once with `answer`.
class FakeAlertPresenter final : public AlertPresenter {
public:
    QCoro::Task<Answer> showWarning(Alert alert) override
    {
        alerts.append(std::move(alert));
        if (onShow)
            onShow(alerts.last());
        co_return answer;
    }

    QList<Alert> alerts;
    std::function<void(const Alert&)> onShow;
    // The index of the button the user chooses; nothing: the alert goes away unanswered.
    Answer answer = 0;
};
