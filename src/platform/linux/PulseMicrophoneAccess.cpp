#include "platform/linux/PulseMicrophoneAccess.h"

#include "platform/BackgroundWork.h"
#include "platform/linux/PulseServer.h"

#include <QCoroFuture>

QCoro::Task<MicrophoneAccess::AuthorizationStatus> PulseMicrophoneAccess::authorizationStatus()
{
    // Takes the server's address, never the object, which may be gone when the answer comes. Named,
    // not a temporary of the await expression: GCC 12 may destroy those twice.
    const QFuture<bool> lookup =
        runInBackground([server = m_server] { return pulse::defaultSource(server).has_value(); });
    co_return co_await lookup ? AuthorizationStatus::authorized : AuthorizationStatus::denied;
}

QCoro::Task<bool> PulseMicrophoneAccess::requestAccess()
{
    co_return co_await authorizationStatus() == AuthorizationStatus::authorized;
}
