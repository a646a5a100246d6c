#pragma once

#include "platform/MicrophoneAccess.h"

#include <QCoro/QCoroFuture>
#include <QFuture>

#include <optional>

// Microphone access as the test decides it: `status` is what the platform reports, `answer` what the
// user replies when asked. With `statusHeldBy` set, the status comes only once that future has
// finished, as from an audio server that takes its time.
class FakeMicrophoneAccess final : public MicrophoneAccess {
public:
    QCoro::Task<AuthorizationStatus> authorizationStatus() override
    {
        if (statusHeldBy) {
            const QFuture<void> held = *statusHeldBy;
            co_await held;
        }
        co_return status;
    }
    QCoro::Task<bool> requestAccess() override
    {
        ++requests;
        co_return answer;
    }

    AuthorizationStatus status = AuthorizationStatus::authorized;
    std::optional<QFuture<void>> statusHeldBy;
    bool answer = false;
    int requests = 0;
};
