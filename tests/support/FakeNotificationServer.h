#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// A desktop notification server (org.freedesktop.Notifications) on the session bus, served from
// this process over a connection of its own. It records every notification and can be told to
// refuse them with a D-Bus error. It leaves the bus when destroyed.
class FakeNotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notification {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };

    FakeNotificationServer();
    ~FakeNotificationServer() override;

    // Whether it holds the service's name on the bus.
    bool isRegistered() const { return m_registered; }

    QList<Notification> notifications;
    // The error name and message every call answers with, when set.
    std::optional<std::pair<QString, QString>> refusal;

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    QStringList GetCapabilities();

private:
    bool refuse();

    QDBusConnection m_connection;
    bool m_registered = false;
};
