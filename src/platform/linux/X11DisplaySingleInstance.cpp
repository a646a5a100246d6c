#include "platform/linux/X11DisplaySingleInstance.h"

#include "platform/linux/X11SelectionClaim.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

constexpr int handOverTimeoutMs = 5000;

// The instance's object on the bus: it answers a later launch's call at once, and hands it over on a
// later turn of the event loop, outside the bus's dispatch of the call.
class HandOverObject final : public QDBusVirtualObject {
public:
    explicit HandOverObject(std::function<void()> handOver) : m_handOver(std::move(handOver)) {}

    QString introspect(const QString&) const override
    {
        return QStringLiteral("<interface name=\"%1\"><method name=\"%2\"/></interface>")
            .arg(QLatin1String(X11DisplaySingleInstance::interfaceName),
                 QLatin1String(X11DisplaySingleInstance::handOverMethod));
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != QLatin1String(X11DisplaySingleInstance::interfaceName) ||
            message.member() != QLatin1String(X11DisplaySingleInstance::handOverMethod))
            return false;
        QMetaObject::invokeMethod(this, m_handOver, Qt::QueuedConnection);
        connection.send(message.createReply());
        return true;
    }

private:
    std::function<void()> m_handOver;
};

} // namespace

struct X11DisplaySingleInstance::State {
    std::unique_ptr<X11SelectionClaim> selection;
    std::unique_ptr<QLocalServer> server;
    std::unique_ptr<HandOverObject> busObject;
    QString busName;
};

X11DisplaySingleInstance::X11DisplaySingleInstance(QString runtimeFolder, QDBusConnection bus)
    : m_runtimeFolder(std::move(runtimeFolder)), m_bus(std::move(bus)), m_state(std::make_unique<State>())
{
    if (m_runtimeFolder.isEmpty())
        m_runtimeFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

X11DisplaySingleInstance::~X11DisplaySingleInstance()
{
    if (m_state->busObject) {
        m_bus.unregisterService(m_state->busName);
        m_bus.unregisterObject(QString::fromLatin1(objectPath));
    }
}

QByteArray X11DisplaySingleInstance::selectionName()
{
    return "_SONDREL_INSTANCE_U" + QByteArray::number(getuid());
}

QString X11DisplaySingleInstance::displayKey(const QByteArray& displayName)
{
    const qsizetype colon = displayName.lastIndexOf(':');
    QByteArray host = colon < 0 ? QByteArray() : displayName.left(colon);
    QByteArray number = displayName.mid(colon + 1);
    // The screen after the dot is a part of the same display.
    if (const qsizetype dot = number.indexOf('.'); dot >= 0)
        number.truncate(dot);
    if (host == "unix")
        host.clear();
    QString key = QString::fromLocal8Bit(host.isEmpty() ? number : host + '_' + number);
    for (QChar& c : key) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            c = QLatin1Char('_');
    }
    return key;
}

QString X11DisplaySingleInstance::socketName(const QString& displayKey)
{
    return QStringLiteral("sondrel-display-%1.socket").arg(displayKey);
}

QString X11DisplaySingleInstance::busName(const QString& displayKey)
{
    return QStringLiteral("app.sondrel.Sondrel.Display_%1").arg(displayKey);
}

void X11DisplaySingleInstance::setHandOverHandler(std::function<void()> handler)
{
    m_handler = std::move(handler);
}

void X11DisplaySingleInstance::handOverReceived()
{
    if (m_handler)
        m_handler();
}

SingleInstance::Claim X11DisplaySingleInstance::claim()
{
    auto selection = std::make_unique<X11SelectionClaim>();
    // Without an X display there is no desktop that two copies could share.
    if (!selection->hasDisplay())
        return Claim::taken;
    const QString key = displayKey(selection->displayName());
    // The socket listens before any later launch can find the selection taken and look for it.
    if (!selection->take(selectionName(), [&] { listenOnSocket(key); }))
        return handOver(key);
    m_state->selection = std::move(selection);
    listenOnBus(key);
    return Claim::taken;
}

void X11DisplaySingleInstance::listenOnSocket(const QString& displayKey)
{
    if (m_runtimeFolder.isEmpty() || !QDir().mkpath(m_runtimeFolder))
        return;
    const QString path = QDir(m_runtimeFolder).filePath(socketName(displayKey));
    // This process holds the display's claim: a socket left there is one of an instance that has ended.
    QLocalServer::removeServer(path);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path))
        return;
    QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this, server = server.get()] {
        while (QLocalSocket* connection = server->nextPendingConnection())
            connection->deleteLater();
        handOverReceived();
    });
    m_state->server = std::move(server);
}

void X11DisplaySingleInstance::listenOnBus(const QString& displayKey)
{
    if (!m_bus.isConnected())
        return;
    // The object is there before the name, so that no later launch finds the name without it.
    auto object = std::make_unique<HandOverObject>([this] { handOverReceived(); });
    if (!m_bus.registerVirtualObject(QString::fromLatin1(objectPath), object.get()))
        return;
    const QString name = busName(displayKey);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        m_bus.unregisterObject(QString::fromLatin1(objectPath));
        return;
    }
    m_state->busObject = std::move(object);
    m_state->busName = name;
}

SingleInstance::Claim X11DisplaySingleInstance::handOver(const QString& displayKey)
{
    // The instance opens its menu when a later launch connects.
    if (!m_runtimeFolder.isEmpty()) {
        QLocalSocket socket;
        socket.connectToServer(QDir(m_runtimeFolder).filePath(socketName(displayKey)));
        if (socket.waitForConnected(handOverTimeoutMs)) {
            socket.disconnectFromServer();
            return Claim::handedOver;
        }
    }
    // An instance whose runtime folder is another (started with another environment) may be on the bus.
    if (m_bus.isConnected()) {
        const QDBusMessage call =
            QDBusMessage::createMethodCall(busName(displayKey), QString::fromLatin1(objectPath),
                                           QString::fromLatin1(interfaceName), QString::fromLatin1(handOverMethod));
        if (m_bus.call(call, QDBus::Block, handOverTimeoutMs).type() == QDBusMessage::ReplyMessage)
            return Claim::handedOver;
    }
    return Claim::unanswered;
}
