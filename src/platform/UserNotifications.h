#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <stdexcept>

// The desktop's notifications: short messages that pop up beside whatever the user is doing.
class UserNotifications {
public:
    struct Content {
        QString title;
        QString body;
        // Whether the notification plays the desktop's usual notification sound.
        bool playsDefaultSound = false;
    };

    virtual ~UserNotifications() = default;

    // Asks whether this program may show notifications that alert and play a sound. Completes with
    // the answer; throws UserNotificationError when no answer can be had (no notification service).
    [[nodiscard]] virtual QCoro::Task<bool> requestAuthorization() = 0;
    // Shows the notification at once. Throws UserNotificationError when it cannot be shown.
    [[nodiscard]] virtual QCoro::Task<> add(Content content) = 0;
};

// A notification request that failed, with the desktop's own account of why.
class UserNotificationError : public std::runtime_error {
public:
    explicit UserNotificationError(const QString& description) : std::runtime_error(description.toStdString()) {}

    QString description() const { return QString::fromStdString(what()); }
};
