/*
 * Serves the org.kde.StatusNotifierWatcher interface on its own named connection to the given bus,
 * and remembers only the last item that registered. The constructor exports this object's slots
 * and properties at the watcher path and then claims the service name. The destructor undoes both
 * and drops the named connection. Items register over the bus; activate then calls Activate on
 * whichever item registered last.
 */
#include "FakeStatusNotifierWatcher.h"

#include <QDBusMessage>
#include <QDBusPendingCall>

namespace {

const QString connectionName = QStringLiteral("sondrel-fake-status-notifier-watcher");
const QString serviceName = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString objectPath = QStringLiteral("/StatusNotifierWatcher");

} // namespace

FakeStatusNotifierWatcher::FakeStatusNotifierWatcher(const QString& busAddress)
    : m_connection(QDBusConnection::connectToBus(busAddress, connectionName))
{
    // The && chain stops at the first failure, so m_registered is true only when the connection,
    // the object export and the name claim all succeed.
    m_registered = m_connection.isConnected() &&
                   m_connection.registerObject(
                       objectPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) &&
                   m_connection.registerService(serviceName);
}

FakeStatusNotifierWatcher::~FakeStatusNotifierWatcher()
{
    m_connection.unregisterService(serviceName);
    m_connection.unregisterObject(objectPath);
    QDBusConnection::disconnectFromBus(connectionName);
}

QStringList FakeStatusNotifierWatcher::registeredStatusNotifierItems() const
{
    return m_item ? QStringList{m_item->service} : QStringList{};
}

void FakeStatusNotifierWatcher::RegisterStatusNotifierItem(const QString& serviceOrPath)
{
    // An icon names its bus name, or only its object path on the connection that calls.
    if (serviceOrPath.startsWith(QLatin1Char('/')))
        m_item = Item{message().service(), serviceOrPath};
    else
        m_item = Item{serviceOrPath, QStringLiteral("/StatusNotifierItem")};
}

void FakeStatusNotifierWatcher::RegisterStatusNotifierHost(const QString&)
{
}

void FakeStatusNotifierWatcher::activate(const QPoint& point)
{
    if (!m_item)
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_item->service, m_item->path, QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
    call.setArguments({point.x(), point.y()});
    m_connection.asyncCall(call);
}
