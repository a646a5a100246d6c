#pragma once

#include "platform/AudioInput.h"

#include <QByteArray>

#include <pulse/channelmap.h>

#include <memory>
#include <optional>

// Records the audio server's default source (PulseAudio, or PipeWire's pulse layer) with libpulse's
// simple API on a capture thread of its own, in 32-bit float samples.
class PulseAudioInput final : public AudioInput {
public:
    // `server` is libpulse's server string ("unix:/path/to/native"); empty for the user's own server.
    explicit PulseAudioInput(QByteArray server = {});
    ~PulseAudioInput() override;
    PulseAudioInput(const PulseAudioInput&) = delete;
    PulseAudioInput& operator=(const PulseAudioInput&) = delete;

    // The default source's own format; a sample rate of 0 when there is no server or no source.
    AudioFormat format() override;
    // Records the source that the latest format() found (the default source if none was asked for).
    void start(const AudioFormat& format, int framesPerBuffer, Tap tap) override;
    void stop() override;

    struct Capture;

private:
    QByteArray m_server;
    QByteArray m_sourceName;
    std::optional<pa_channel_map> m_channelMap;
    std::shared_ptr<Capture> m_capture;
};
