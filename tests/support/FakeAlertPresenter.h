#pragma once

#include "QtPrinters.h"
#include "platform/AlertPresenter.h"

#include <QList>

#include <functional>
#include <ostream>

// Records every alert it was asked to show; `onShow` runs as each one arrives.
class FakeAlertPresenter final : public AlertPresenter {
public:
    struct Alert {
        QString title;
        QString text;

        friend bool operator==(const Alert&, const Alert&) = default;
        friend void PrintTo(const Alert& alert, std::ostream* out)
        {
            PrintTo(alert.title, out);
            *out << ": ";
            PrintTo(alert.text, out);
        }
    };

    void showWarning(const QString& title, const QString& text) override
    {
        alerts.append({title, text});
        if (onShow)
            onShow(alerts.last());
    }

    QList<Alert> alerts;
    std::function<void(const Alert&)> onShow;
};
