#include "platform/linux/FreedesktopUserNotifications.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

// The freedesktop sound theme's name for the sound of an arriving message.
const QString defaultSoundName = QStringLiteral("message-new-instant");

QDBusMessage methodCall(const QString& method)
{
    return QDBusMessage::createMethodCall(service, path, interface, method);
}

// The reply, or UserNotificationError with the bus's error name and message.
QCoro::Task<QDBusMessage> send(QDBusConnection bus, QDBusMessage call)
{
    const QDBusPendingCall pending = bus.asyncCall(call);
    QDBusMessage reply = co_await pending;
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw UserNotificationError(reply.errorName() + QStringLiteral(": ") + reply.errorMessage());
    co_return reply;
}

} // namespace

FreedesktopUserNotifications::FreedesktopUserNotifications(QDBusConnection bus) : m_bus(std::move(bus))
{
}

QCoro::Task<bool> FreedesktopUserNotifications::requestAuthorization()
{
    // Named, not temporaries of the await expression: GCC 12 may destroy those twice when it throws.
    QCoro::Task<QDBusMessage> asking = send(m_bus, methodCall(QStringLiteral("GetCapabilities")));
    co_await asking;
    co_return true;
}

QCoro::Task<> FreedesktopUserNotifications::add(Content content)
{
    QDBusMessage call = methodCall(QStringLiteral("Notify"));
    QVariantMap hints;
    if (content.playsDefaultSound)
        hints.insert(QStringLiteral("sound-name"), defaultSoundName);
    // The server shows it at once, for as long as it shows notifications, and numbers it itself.
    call << QStringLiteral("Sondrel") << 0U << QString() << content.title << content.body << QStringList() << hints
         << -1;
    QCoro::Task<QDBusMessage> notifying = send(m_bus, call);
    co_await notifying;
}
