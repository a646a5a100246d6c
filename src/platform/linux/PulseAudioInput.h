#pragma once

#include "platform/AudioInput.h"

#include <QByteArray>

#include <chrono>
#include <memory>
#include <optional>
#include <pulse/channelmap.h>
#include <thread>
#include <vector>

// Records the audio server's default source (PulseAudio, or PipeWire's pulse layer) with libpulse's
// simple API on a capture thread of its own, in 32-bit float samples. Nothing leaves that thread: an
// exception in it (the tap's included) ends the capture, not the program.
class PulseAudioInput final : public AudioInput {
public:
    // How long start() waits for the server to open the recording stream.
    static constexpr std::chrono::milliseconds openTimeout{5000};
    // How long the destructor waits for the capture threads to end.
    static constexpr std::chrono::milliseconds endTimeout{1000};

    // `server` is libpulse's server string ("unix:/path/to/native"); empty for the user's own server.
    explicit PulseAudioInput(QByteArray server = {});
    // Ends the capture and waits, up to endTimeout, for every capture thread to end. A thread still
    // blocked then in a server that does not answer (a stalled source or server) is left to end on its
    // own, when the server answers or the process ends: it holds its own stream and nothing else, so
    // it touches nothing of ours, and the program goes on (or quits) without it.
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
    struct CaptureThread {
        std::shared_ptr<Capture> capture;
        std::thread thread;
    };

    // Joins the threads of earlier captures that have ended.
    void joinEnded();

    QByteArray m_server;
    QByteArray m_sourceName;
    std::optional<pa_channel_map> m_channelMap;
    std::optional<CaptureThread> m_running;
    std::vector<CaptureThread> m_ending;
};
