#include "platform/linux/PulseMicrophoneAccess.h"

#include "platform/linux/PulseServer.h"

MicrophoneAccess::AuthorizationStatus PulseMicrophoneAccess::authorizationStatus()
{
    return pulse::defaultSource(m_server) ? AuthorizationStatus::authorized : AuthorizationStatus::denied;
}

QCoro::Task<bool> PulseMicrophoneAccess::requestAccess()
{
    co_return authorizationStatus() == AuthorizationStatus::authorized;
}
