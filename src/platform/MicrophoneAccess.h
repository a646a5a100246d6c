#pragma once

#include <QCoro/QCoroTask>

// Whether the program may record the microphone.
class MicrophoneAccess {
public:
    enum class AuthorizationStatus { notDetermined, restricted, denied, authorized };

    virtual ~MicrophoneAccess() = default;

    // Whether the program may record, without asking the user. A task, because a platform may have to
    // ask another process (the audio server) first.
    [[nodiscard]] virtual QCoro::Task<AuthorizationStatus> authorizationStatus() = 0;
    // Asks the user (where the platform asks at all) and returns the answer.
    [[nodiscard]] virtual QCoro::Task<bool> requestAccess() = 0;
};
