#include "platform/linux/PulseAudioInput.h"

#include "platform/AudioError.h"
#include "platform/linux/PulseServer.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

// One recording stream and the thread that reads it. The thread owns a share of it, so that stop()
// never waits for a read: a read blocks until the source delivers, which a stalled source never does.
struct PulseAudioInput::Capture {
    pulse::SimplePtr stream;
    int channels = 0;
    int frames = 0;
    std::atomic<bool> stopping = false;
    // The tap is called and cleared under the lock: once stop() has cleared it, no buffer is delivered.
    std::mutex tapLock;
    Tap tap;

    void run()
    {
        const auto frameCount = static_cast<std::size_t>(frames);
        const auto channelCount = static_cast<std::size_t>(channels);
        std::vector<float> interleaved(frameCount * channelCount);
        std::vector<std::vector<float>> planar(channelCount, std::vector<float>(frameCount));
        std::vector<const float*> pointers;
        for (const std::vector<float>& channel : planar)
            pointers.push_back(channel.data());

        while (!stopping) {
            int error = 0;
            if (pa_simple_read(stream.get(), interleaved.data(), interleaved.size() * sizeof(float), &error) < 0)
                return;
            for (std::size_t frame = 0; frame < frameCount; ++frame) {
                for (std::size_t channel = 0; channel < channelCount; ++channel)
                    planar[channel][frame] = interleaved[frame * channelCount + channel];
            }
            const std::lock_guard lock(tapLock);
            if (!tap)
                return;
            tap(AudioBuffer{.channels = pointers, .frameLength = frames});
        }
    }
};

PulseAudioInput::PulseAudioInput(QByteArray server) : m_server(std::move(server))
{
}

PulseAudioInput::~PulseAudioInput()
{
    stop();
}

AudioFormat PulseAudioInput::format()
{
    const std::optional<pulse::Source> source = pulse::defaultSource(m_server);
    m_sourceName = source ? source->name : QByteArray();
    m_channelMap = source ? std::optional(source->channelMap) : std::nullopt;
    return source ? source->format : AudioFormat{};
}

void PulseAudioInput::start(const AudioFormat& format, int framesPerBuffer, Tap tap)
{
    stop();
    const pa_sample_spec spec{.format = PA_SAMPLE_FLOAT32NE,
                              .rate = std::uint32_t(std::lround(format.sampleRate)),
                              .channels = std::uint8_t(format.channelCount)};
    if (format.channelCount <= 0 || format.channelCount > int(PA_CHANNELS_MAX) || !pa_sample_spec_valid(&spec) ||
        framesPerBuffer <= 0)
        throw AudioError("Unsupported audio format: " + std::to_string(format.sampleRate) + " Hz, " +
                         std::to_string(format.channelCount) + " channels");

    // Small fragments: the first buffer arrives one buffer's duration after the start.
    const pa_buffer_attr attributes{.maxlength = std::uint32_t(-1),
                                    .tlength = std::uint32_t(-1),
                                    .prebuf = std::uint32_t(-1),
                                    .minreq = std::uint32_t(-1),
                                    .fragsize = std::uint32_t(pa_frame_size(&spec) * std::size_t(framesPerBuffer))};
    // The source's own channel order, so that the server does not remix.
    const pa_channel_map* channelMap =
        m_channelMap && m_channelMap->channels == spec.channels ? &*m_channelMap : nullptr;
    int error = 0;
    pulse::SimplePtr stream(pa_simple_new(m_server.isEmpty() ? nullptr : m_server.constData(), "Sondrel", PA_STREAM_RECORD,
                                   m_sourceName.isEmpty() ? nullptr : m_sourceName.constData(), "Dictation", &spec,
                                   channelMap, &attributes, &error));
    if (!stream)
        throw AudioError(std::string("Could not record from the audio server: ") + pa_strerror(error));

    auto capture = std::make_shared<Capture>();
    capture->stream = std::move(stream);
    capture->channels = format.channelCount;
    capture->frames = framesPerBuffer;
    capture->tap = std::move(tap);
    std::thread([capture] { capture->run(); }).detach();
    m_capture = std::move(capture);
}

void PulseAudioInput::stop()
{
    const std::shared_ptr<Capture> capture = std::exchange(m_capture, nullptr);
    if (!capture)
        return;
    capture->stopping = true;
    const std::lock_guard lock(capture->tapLock);
    capture->tap = nullptr;
}
