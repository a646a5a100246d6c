#pragma once

#include "platform/MicrophoneAccess.h"

#include <QByteArray>

// Linux has no per-application microphone permission: access counts as granted when the audio
// server has a default source to record, and there is nobody to ask. The server is asked on a worker
// thread, since it may take up to its time-out to answer.
class PulseMicrophoneAccess final : public MicrophoneAccess {
public:
    // `server` as for PulseAudioInput.
    explicit PulseMicrophoneAccess(QByteArray server = {}) : m_server(std::move(server)) {}

    [[nodiscard]] QCoro::Task<AuthorizationStatus> authorizationStatus() override;
    [[nodiscard]] QCoro::Task<bool> requestAccess() override;

private:
    QByteArray m_server;
};
