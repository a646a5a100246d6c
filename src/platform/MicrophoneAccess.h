#pragma once

#include <QCoro/QCoroTask>

// Whether the program may record the microphone.
class MicrophoneAccess {
public:
    enum class AuthorizationStatus { notDetermined, restricted, denied, authorized };

    virtual ~MicrophoneAccess() = default;

    virtual AuthorizationStatus authorizationStatus() = 0;
    // Asks the user (where the platform asks at all) and returns the answer.
    [[nodiscard]] virtual QCoro::Task<bool> requestAccess() = 0;
};
