#pragma once

#include "platform/MicrophoneAccess.h"

#include <QByteArray>

// Linux has no per-application microphone permission: access counts as granted when the audio
// server has a default source to record, and there is nobody to ask.
class PulseMicrophoneAccess final : public MicrophoneAccess {
public:
    // `server` as for PulseAudioInput.
    explicit PulseMicrophoneAccess(QByteArray server = {}) : m_server(std::move(server)) {}

    AuthorizationStatus authorizationStatus() override;
    [[nodiscard]] QCoro::Task<bool> requestAccess() override;

private:
    QByteArray m_server;
};
