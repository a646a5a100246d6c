#include "platform/linux/PulseAudioInput.h"

#include "platform/AudioError.h"
#include "platform/BackgroundThreads.h"
#include "platform/linux/PulseServer.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <string>
#include <utility>
#include <vector>

// One recording stream and the thread that opens and reads it. The thread owns a share of it, so that
// stop() never waits for a read: a read blocks until the source delivers, which a stalled source never
// does.
struct PulseAudioInput::Capture {
    enum class State { opening, running, failed, ended };

    // Set before the thread starts.
    QByteArray server;
    QByteArray sourceName;
    pa_sample_spec spec{};
    std::optional<pa_channel_map> channelMap;
    pa_buffer_attr attributes{};
    int channels = 0;
    int frames = 0;

    std::atomic<bool> stopping = false;
    // The tap is called and cleared under the lock: once stop() has cleared it, no buffer is delivered.
    std::mutex tapLock;
    Tap tap;

    std::mutex stateLock;
    std::condition_variable stateChanged;
    State state = State::opening;
    // Whether the stream ever ran: a capture that opened and ended at once still counts as started.
    bool opened = false;
    std::string failure;

    void run() noexcept
    {
        try {
            openAndRead();
        } catch (...) {
            // An exception leaving the thread would end the program; the capture just ends here.
        }
        setState(State::ended);
    }

    void setState(State next, std::string why = {})
    {
        {
            const std::lock_guard lock(stateLock);
            state = next;
            opened = opened || next == State::running;
            if (!why.empty())
                failure = std::move(why);
        }
        stateChanged.notify_all();
    }

    // Waits up to `timeout` for the stream to open or fail, and returns the state then; a stream that
    // opened reads as running even when its thread has already ended, which a tap that threw at the
    // first buffer makes it do before the starting thread wakes.
    State waitUntilOpened(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(stateLock);
        stateChanged.wait_for(lock, timeout, [this] { return state != State::opening; });
        return opened ? State::running : state;
    }

    std::string failureText()
    {
        const std::lock_guard lock(stateLock);
        return failure.empty() ? std::string("Could not record from the audio server") : failure;
    }

    void end()
    {
        stopping = true;
        const std::lock_guard lock(tapLock);
        tap = nullptr;
    }

    // The calls that wait for the server wait away from work, with nothing but the thread's own
    // locals: the program may end meanwhile. The tap is called at work.
    void openAndRead()
    {
        int error = 0;
        const char* const address = server.isEmpty() ? nullptr : server.constData();
        const char* const source = sourceName.isEmpty() ? nullptr : sourceName.constData();
        const pa_sample_spec* const format = &spec;
        const pa_channel_map* const map = channelMap ? &*channelMap : nullptr;
        const pa_buffer_attr* const buffering = &attributes;
        const pulse::SimplePtr stream(BackgroundThreads::away([address, source, format, map, buffering, &error] {
            return pa_simple_new(address, "Sondrel", PA_STREAM_RECORD, source, "Dictation", format, map, buffering,
                                 &error);
        }));
        if (!stream) {
            setState(State::failed, std::string("Could not record from the audio server: ") + pa_strerror(error));
            return;
        }
        setState(State::running);

        const auto frameCount = static_cast<std::size_t>(frames);
        const auto channelCount = static_cast<std::size_t>(channels);
        std::vector<float> interleaved(frameCount * channelCount);
        std::vector<std::vector<float>> planar(channelCount, std::vector<float>(frameCount));
        std::vector<const float*> pointers;
        pointers.reserve(planar.size());
        for (const std::vector<float>& channel : planar)
            pointers.push_back(channel.data());

        pa_simple* const reading = stream.get();
        void* const into = interleaved.data();
        const std::size_t size = interleaved.size() * sizeof(float);
        while (!stopping) {
            if (BackgroundThreads::away([reading, into, size] {
                    int failed = 0;
                    return pa_simple_read(reading, into, size, &failed);
                }) < 0)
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

    auto capture = std::make_shared<Capture>();
    capture->server = m_server;
    capture->sourceName = m_sourceName;
    capture->spec = spec;
    // The source's own channel order, so that the server does not remix.
    if (m_channelMap && m_channelMap->channels == spec.channels)
        capture->channelMap = m_channelMap;
    // Small fragments: the first buffer arrives one buffer's duration after the start.
    capture->attributes = {.maxlength = std::uint32_t(-1),
                           .tlength = std::uint32_t(-1),
                           .prebuf = std::uint32_t(-1),
                           .minreq = std::uint32_t(-1),
                           .fragsize = std::uint32_t(pa_frame_size(&spec) * std::size_t(framesPerBuffer))};
    capture->channels = format.channelCount;
    capture->frames = framesPerBuffer;
    capture->tap = std::move(tap);

    BackgroundThreads::start([capture] { capture->run(); });
    // A wait on the server, which may not answer.
    const Capture::State state = BackgroundThreads::away([&capture] { return capture->waitUntilOpened(openTimeout); });
    if (state == Capture::State::running) {
        m_running = std::move(capture);
        return;
    }
    // A thread still opening ends once the server answers; it records nothing then.
    capture->end();
    if (state == Capture::State::opening)
        throw AudioError("The audio server did not open the recording stream within " +
                         std::to_string(openTimeout.count() / 1000) + " seconds");
    throw AudioError(capture->failureText());
}

void PulseAudioInput::stop()
{
    if (m_running)
        std::exchange(m_running, nullptr)->end();
}
