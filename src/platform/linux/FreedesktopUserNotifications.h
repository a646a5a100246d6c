#pragma once

#include "platform/UserNotifications.h"

#include <QDBusConnection>

// Notifications through the desktop's notification server (org.freedesktop.Notifications on the
// session bus). The desktop asks nobody's permission: a program may notify whenever a server runs.
class FreedesktopUserNotifications final : public UserNotifications {
public:
    explicit FreedesktopUserNotifications(QDBusConnection bus = QDBusConnection::sessionBus());

    // True when a notification server answers; throws when none does.
    QCoro::Task<bool> requestAuthorization() override;
    QCoro::Task<> add(Content content) override;

private:
    QDBusConnection m_bus;
};
