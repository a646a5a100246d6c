#pragma once

#include "platform/MicrophoneAccess.h"

// Microphone access as the test decides it: `status` is what the platform reports, `answer` what the
// user replies when asked.
class FakeMicrophoneAccess final : public MicrophoneAccess {
public:
    QCoro::Task<AuthorizationStatus> authorizationStatus() override { co_return status; }
    QCoro::Task<bool> requestAccess() override
    {
        ++requests;
        co_return answer;
    }

    AuthorizationStatus status = AuthorizationStatus::authorized;
    bool answer = false;
    int requests = 0;
};
