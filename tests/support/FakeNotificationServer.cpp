#include "FakeNotificationServer.h"

namespace {

const QString connectionName = QStringLiteral("sondrel-fake-notification-server");
const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

FakeNotificationServer::FakeNotificationServer()
    : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
{
    m_registered = m_connection.isConnected() &&
                   m_connection.registerObject(objectPath, this, QDBusConnection::ExportAllSlots) &&
                   m_connection.registerService(serviceName);
}

FakeNotificationServer::~FakeNotificationServer()
{
    m_connection.unregisterService(serviceName);
    m_connection.unregisterObject(objectPath);
    QDBusConnection::disconnectFromBus(connectionName);
}

bool FakeNotificationServer::refuse()
{
    if (!refusal)
        return false;
    sendErrorReply(refusal->first, refusal->second);
    return true;
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                    const QString& summary, const QString& body, const QStringList& actions,
                                    const QVariantMap& hints, int expireTimeout)
{
    if (refuse())
        return 0;
    notifications.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
    return uint(notifications.size());
}

QStringList FakeNotificationServer::GetCapabilities()
{
    if (refuse())
        return {};
    return {QStringLiteral("body"), QStringLiteral("sound")};
}
