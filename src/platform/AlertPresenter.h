#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// Alerts that tell the user something went wrong or that the program needs something of them.
class AlertPresenter {
public:
    // What an alert says: a short message, the informative text under it that says more (an error's
    // description, what to do), and its buttons, the first being the default. Texts are plain text.
    struct Alert {
        QString messageText;
        QString informativeText;
        QStringList buttons = {QStringLiteral("OK")};

        friend bool operator==(const Alert&, const Alert&) = default;
    };

    // The index in `buttons` of the button the user chose; nothing when the alert went away
    // unanswered (the program ended first).
    using Answer = std::optional<qsizetype>;

    virtual ~AlertPresenter() = default;

    // Shows the alert as a warning and returns at once. It takes the keyboard focus from no other
    // application, since the user's next dictation is pasted wherever the focus is. The task ends
    // when the user has answered; it never throws. A caller that needs no answer may drop it.
    [[nodiscard]] virtual QCoro::Task<Answer> showWarning(Alert alert) = 0;
};
