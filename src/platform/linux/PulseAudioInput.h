#pragma once

#include "platform/AudioInput.h"

#include <QByteArray>

#include <chrono>
#include <memory>
#include <optional>
#include <pulse/channelmap.h>

// Records the audio server's default source (PulseAudio, or PipeWire's pulse layer) with libpulse's
// simple API on a capture thread of its own, in 32-bit float samples. Nothing leaves that thread: an
// exception in it (the tap's included) ends the capture, not the program.
class PulseAudioInput final : public AudioInput {
public:
    // How long start() waits for the server to open the recording stream.
    static constexpr std::chrono::milliseconds openTimeout{5000};

    // `server` is libpulse's server string ("unix:/path/to/native"); empty for the user's own server.
    explicit PulseAudioInput(QByteArray server = {});
    // Ends the capture and returns at once: a capture thread ends after the read it is in, which a
    // stalled source or server may never finish. Such a thread holds its own stream and nothing of
    // ours, and the program's end does not wait for it (see BackgroundThreads).
    ~PulseAudioInput() override;
    PulseAudioInput(const PulseAudioInput&) = delete;
    PulseAudioInput& operator=(const PulseAudioInput&) = delete;

    // The default source's own format; a sample rate of 0 when there is no server or no source.
    AudioFormat format() override;
    // Records the source that the latest format() found (the default source if none was asked for).
    // Throws AudioError also when the server does not open the stream within openTimeout.
    void start(const AudioFormat& format, int framesPerBuffer, Tap tap) override;
    // Returns at once, also when the source has stopped delivering: the thread ends after its read.
    void stop() override;

    struct Capture;

private:
    QByteArray m_server;
    QByteArray m_sourceName;
    std::optional<pa_channel_map> m_channelMap;
    // The capture under way; its thread holds a share of it.
    std::shared_ptr<Capture> m_running;
};
