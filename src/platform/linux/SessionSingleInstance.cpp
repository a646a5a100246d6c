/*
 * Keeps one instance per session and lets a later launch hand over to it. claim() uses the session
 * bus when it is connected: it exports a hand-over object, then asks for the well-known name
 * without queueing, and if another owner has the name it calls that owner's method and returns
 * false. If the bus is not connected, or the name request gets no valid reply, a lock file and a
 * local socket in the runtime folder do the same job. Either way, handOver() runs the handler set
 * by setHandOverHandler.
 */
#include "platform/linux/SessionSingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QStandardPaths>

namespace {

// Both the bus call and the socket's connect and write wait up to five seconds for the running
// instance.
constexpr int handOverTimeoutMs = 5000;

// The instance's object on the bus: a later launch's call comes in on the bus's own thread and is
// passed to the main thread.
class HandOverObject final : public QDBusVirtualObject {
public:
    explicit HandOverObject(std::function<void()> handOver) : m_handOver(std::move(handOver)) {}

    QString introspect(const QString&) const override
    {
        return QStringLiteral("<interface name=\"%1\"><method name=\"%2\"/></interface>")
            .arg(QLatin1String(SessionSingleInstance::interfaceName),
                 QLatin1String(SessionSingleInstance::handOverMethod));
    }

    // Returning false leaves every other message to the connection. The reply is sent at once from
    // the bus thread, before the queued hand-over runs, so the later launch's blocking call does
    // not wait for the handler.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != QLatin1String(SessionSingleInstance::interfaceName) ||
            message.member() != QLatin1String(SessionSingleInstance::handOverMethod))
            return false;
        // Queued on this object, which was made on the main thread by claim(), so the handler runs
        // there.
        QMetaObject::invokeMethod(this, m_handOver, Qt::QueuedConnection);
        connection.send(message.createReply());
        return true;
    }

private:
    std::function<void()> m_handOver;
};

} // namespace

// Holds whatever this instance claimed. A pointer that stays null means that mechanism is not
// held, as in a launch that handed over.
struct SessionSingleInstance::State {
    std::unique_ptr<HandOverObject> busObject;
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<QLocalServer> server;
};

SessionSingleInstance::SessionSingleInstance(QString runtimeFolder)
    : m_runtimeFolder(std::move(runtimeFolder)), m_state(std::make_unique<State>())
{
    if (m_runtimeFolder.isEmpty())
        m_runtimeFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SessionSingleInstance::~SessionSingleInstance()
{
    // The name and the object are given up only when the bus object was kept. The lock and the
    // server go with the State.
    if (m_state->busObject) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QString::fromLatin1(objectPath));
        bus.unregisterService(QString::fromLatin1(busName));
    }
}

void SessionSingleInstance::setHandOverHandler(std::function<void()> handler)
{
    m_handler = std::move(handler);
}

void SessionSingleInstance::handOver()
{
    if (m_handler)
        m_handler();
}

bool SessionSingleInstance::claim()
{
    if (QDBusConnection::sessionBus().isConnected())
        return claimOnSessionBus();
    return claimWithLockFile();
}

bool SessionSingleInstance::claimOnSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is there before the name, so that no later launch finds the name without it.
    auto object = std::make_unique<HandOverObject>([this] { handOver(); });
    const bool registered = bus.registerVirtualObject(QString::fromLatin1(objectPath), object.get());
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(QString::fromLatin1(busName), QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    // With DontQueueService, any other valid reply means that another connection owns the name.
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        if (registered)
            m_state->busObject = std::move(object);
        return true;
    }
    if (registered)
        bus.unregisterObject(QString::fromLatin1(objectPath));
    // No valid reply means the bus did not answer the request, so the lock file decides instead.
    if (!reply.isValid())
        return claimWithLockFile();

    // The name has an owner: that is the instance to hand over to.
    const QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(busName), QString::fromLatin1(objectPath),
                                       QString::fromLatin1(interfaceName), QString::fromLatin1(handOverMethod));
    // The call's result is not checked: this launch returns false whether the call is answered or
    // times out.
    bus.call(call, QDBus::Block, handOverTimeoutMs);
    return false;
}

bool SessionSingleInstance::claimWithLockFile()
{
    // With no runtime folder that can be made, no other instance can be found, so this launch
    // runs.
    if (m_runtimeFolder.isEmpty() || !QDir().mkpath(m_runtimeFolder))
        return true;
    const QDir folder(m_runtimeFolder);
    auto lock = std::make_unique<QLockFile>(folder.filePath(QStringLiteral("sondrel.lock")));
    // The lock of a process that has ended is taken over.
    lock->setStaleLockTime(0);
    const QString socketPath = folder.filePath(QStringLiteral("sondrel.socket"));
    if (!lock->tryLock(0)) {
        // Only LockFailedError means that a live process holds the lock. Any other error, such as
        // a folder that cannot be written, lets this launch run.
        if (lock->error() != QLockFile::LockFailedError)
            return true;
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        // The receiving side never reads the bytes, so any connection counts as a hand-over.
        if (socket.waitForConnected(handOverTimeoutMs)) {
            socket.write("show\n");
            socket.waitForBytesWritten(handOverTimeoutMs);
            socket.disconnectFromServer();
        }
        return false;
    }
    // Whatever socket is there was left by an instance that has ended.
    QLocalServer::removeServer(socketPath);
    auto server = std::make_unique<QLocalServer>();
    // UserAccessOption limits the socket to the user who runs the instance.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (server->listen(socketPath)) {
        // Each signal drops every pending connection unread and runs one hand-over.
        QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this, server = server.get()] {
            while (QLocalSocket* connection = server->nextPendingConnection())
                connection->deleteLater();
            handOver();
        });
        // When listen fails, the lock is still kept. Later launches then find it held and return
        // false, with nothing to connect to.
        m_state->server = std::move(server);
    }
    m_state->lock = std::move(lock);
    return true;
}
