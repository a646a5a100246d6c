#include "platform/linux/PulseSoundPlayer.h"

#include "platform/BackgroundThreads.h"
#include "platform/linux/FfmpegSupport.h"
#include "platform/linux/PulseServer.h"

#include <QFile>
#include <QResource>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <pulse/simple.h>
#include <unistd.h>
#include <vector>

namespace {

// Far more than a notification sound needs; a larger file is not one of ours.
constexpr qint64 maxFileBytes = qint64{16} * 1024 * 1024;
constexpr int maxSeconds = 30;
constexpr int ioBufferBytes = 4096;
constexpr qsizetype readBytes = qsizetype{64} * 1024;

// Decoded audio: interleaved 32-bit float samples.
struct Sound {
    std::vector<float> samples;
    int sampleRate = 0;
    int channels = 0;
};

// FFmpeg reads the file's bytes from memory, so that a file inside the program's resources plays
// like one on disk.
struct MemoryInput {
    const QByteArray& bytes;
    qint64 position = 0;

    static int read(void* opaque, std::uint8_t* buffer, int size)
    {
        auto* input = static_cast<MemoryInput*>(opaque);
        const qint64 left = input->bytes.size() - input->position;
        if (left <= 0)
            return AVERROR_EOF;
        const int count = int(std::min<qint64>(size, left));
        std::memcpy(buffer, input->bytes.constData() + input->position, std::size_t(count));
        input->position += count;
        return count;
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence)
    {
        auto* input = static_cast<MemoryInput*>(opaque);
        if (whence & AVSEEK_SIZE)
            return input->bytes.size();
        std::int64_t target = -1;
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = input->position + offset;
            break;
        case SEEK_END:
            target = input->bytes.size() + offset;
            break;
        default:
            break;
        }
        if (target < 0 || target > input->bytes.size())
            return AVERROR(EINVAL);
        input->position = target;
        return target;
    }
};

struct IoContextFree {
    void operator()(AVIOContext* io) const
    {
        // FFmpeg may have replaced the buffer it was given; the context's own is the one to free.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
struct InputFormatClose {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct ResamplerFree {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct ChannelLayout {
    AVChannelLayout layout{};
    ChannelLayout() = default;
    ChannelLayout(const ChannelLayout&) = delete;
    ChannelLayout& operator=(const ChannelLayout&) = delete;
    ~ChannelLayout() { av_channel_layout_uninit(&layout); }
};
using IoContextPtr = std::unique_ptr<AVIOContext, IoContextFree>;
using InputFormatPtr = std::unique_ptr<AVFormatContext, InputFormatClose>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFree>;

// Converts decoded frames to interleaved floats at the file's own rate, mono or stereo.
class Converter {
public:
    bool open(const AVCodecContext& decoder)
    {
        if (decoder.sample_rate <= 0 || decoder.ch_layout.nb_channels <= 0)
            return false;
        ChannelLayout input;
        if (decoder.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&input.layout, decoder.ch_layout.nb_channels);
        else if (av_channel_layout_copy(&input.layout, &decoder.ch_layout) < 0)
            return false;
        ChannelLayout output;
        av_channel_layout_default(&output.layout, std::min(decoder.ch_layout.nb_channels, 2));
        SwrContext* resampler = nullptr;
        if (swr_alloc_set_opts2(&resampler, &output.layout, AV_SAMPLE_FMT_FLT, decoder.sample_rate, &input.layout,
                                decoder.sample_fmt, decoder.sample_rate, 0, nullptr) < 0)
            return false;
        m_resampler.reset(resampler);
        if (swr_init(m_resampler.get()) < 0)
            return false;
        m_sound.sampleRate = decoder.sample_rate;
        m_sound.channels = output.layout.nb_channels;
        return true;
    }

    // A null frame takes what the converter still holds.
    bool convert(const AVFrame* frame)
    {
        const int inputFrames = frame ? frame->nb_samples : 0;
        const int capacity = swr_get_out_samples(m_resampler.get(), inputFrames);
        if (capacity < 0)
            return false;
        const std::size_t used = m_sound.samples.size();
        if (used / std::size_t(m_sound.channels) + std::size_t(capacity) >
            std::size_t(maxSeconds) * std::size_t(m_sound.sampleRate))
            return false;
        m_sound.samples.resize(used + std::size_t(capacity) * std::size_t(m_sound.channels));
        auto* output = reinterpret_cast<std::uint8_t*>(m_sound.samples.data() + used);
        const int converted =
            swr_convert(m_resampler.get(), &output, capacity,
                        frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr, inputFrames);
        if (converted < 0)
            return false;
        m_sound.samples.resize(used + std::size_t(converted) * std::size_t(m_sound.channels));
        return true;
    }

    Sound take() { return std::move(m_sound); }

private:
    ResamplerPtr m_resampler;
    Sound m_sound;
};

// Hands the decoder's pending frames to the converter.
bool drainDecoder(AVCodecContext* decoder, AVFrame* frame, Converter& converter)
{
    for (;;) {
        const int received = avcodec_receive_frame(decoder, frame);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return false;
        const bool converted = converter.convert(frame);
        av_frame_unref(frame);
        if (!converted)
            return false;
    }
}

// The first audio stream of the file, decoded; nothing when the bytes are not a playable sound.
std::optional<Sound> decode(const QByteArray& bytes)
{
    MemoryInput input{bytes};
    auto* buffer = static_cast<unsigned char*>(av_malloc(ioBufferBytes));
    if (!buffer)
        return std::nullopt;
    IoContextPtr io(
        avio_alloc_context(buffer, ioBufferBytes, 0, &input, MemoryInput::read, nullptr, MemoryInput::seek));
    if (!io) {
        av_free(buffer);
        return std::nullopt;
    }

    AVFormatContext* opened = avformat_alloc_context();
    if (!opened)
        return std::nullopt;
    opened->pb = io.get();
    opened->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure avformat_open_input frees the context itself.
    if (avformat_open_input(&opened, nullptr, nullptr, nullptr) < 0)
        return std::nullopt;
    const InputFormatPtr format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return std::nullopt;

    const AVCodec* codec = nullptr;
    const int streamIndex = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (streamIndex < 0 || !codec)
        return std::nullopt;
    const ffmpeg::CodecContextPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), format->streams[streamIndex]->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return std::nullopt;

    Converter converter;
    const ffmpeg::PacketPtr packet(av_packet_alloc());
    const ffmpeg::FramePtr frame(av_frame_alloc());
    if (!packet || !frame || !converter.open(*decoder))
        return std::nullopt;

    int read = 0;
    while ((read = av_read_frame(format.get(), packet.get())) >= 0) {
        const bool ours = packet->stream_index == streamIndex;
        const bool sent = !ours || avcodec_send_packet(decoder.get(), packet.get()) >= 0;
        av_packet_unref(packet.get());
        if (!sent || (ours && !drainDecoder(decoder.get(), frame.get(), converter)))
            return std::nullopt;
    }
    if (read != AVERROR_EOF || avcodec_send_packet(decoder.get(), nullptr) < 0 ||
        !drainDecoder(decoder.get(), frame.get(), converter) || !converter.convert(nullptr))
        return std::nullopt;
    Sound sound = converter.take();
    if (sound.samples.empty())
        return std::nullopt;
    return sound;
}

// A sound built into the program: in memory, so nothing to wait for.
QByteArray readResource(const QString& path)
{
    const QResource resource(path);
    if (!resource.isValid() || resource.uncompressedSize() > maxFileBytes)
        return {};
    return resource.uncompressedData();
}

// Each call that can block waits away from work: a file may hold its reader for ever (a pipe that
// nobody writes into, a file system that does not answer).
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QByteArray& path)
        : m_fd(BackgroundThreads::away([&path] { return ::open(path.constData(), O_RDONLY | O_CLOEXEC); }))
    {
    }
    ~ReadOnlyFile()
    {
        if (m_fd >= 0)
            BackgroundThreads::away([fd = m_fd] { ::close(fd); });
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }

    // Reads up to `size` bytes; 0 at the end of the file, -1 on an error.
    ssize_t read(char* into, std::size_t size) const
    {
        return BackgroundThreads::away([fd = m_fd, into, size] {
            ssize_t count = 0;
            do
                count = ::read(fd, into, size);
            while (count < 0 && errno == EINTR);
            return count;
        });
    }

private:
    int m_fd;
};

// The whole file, or nothing when it cannot be read or is larger than any sound of ours.
QByteArray readFile(const QString& path)
{
    const ReadOnlyFile file(QFile::encodeName(path));
    if (!file.isOpen())
        return {};
    QByteArray bytes;
    qsizetype used = 0;
    for (;;) {
        // One byte beyond the limit tells a file that is too large.
        bytes.resize(std::min(used + readBytes, maxFileBytes + 1));
        const ssize_t count = file.read(bytes.data() + used, std::size_t(bytes.size() - used));
        if (count < 0)
            return {};
        if (count == 0)
            break;
        used += count;
        if (used > maxFileBytes)
            return {};
    }
    bytes.truncate(used);
    return bytes;
}

// A path that begins with a colon names a file of Qt's resources.
std::optional<Sound> load(const QString& path)
{
    const QByteArray bytes = path.startsWith(QLatin1Char(':')) ? readResource(path) : readFile(path);
    return bytes.isEmpty() ? std::nullopt : decode(bytes);
}

} // namespace

// The player's thread and what it shares with the player. The thread owns a share of it, so that the
// player can go away while the thread still waits for a stalled audio server or a file.
struct PulseSoundPlayer::Worker {
    // Set before the thread starts.
    QString folder;
    QByteArray server;

    std::mutex lock;
    std::condition_variable wake;
    // The name of the newest sound asked for and not begun yet.
    std::optional<QString> pending;
    bool stopping = false;

    void run()
    {
        std::unique_lock guard(lock);
        for (;;) {
            BackgroundThreads::idle(guard, wake, [this] { return stopping || pending; });
            if (stopping)
                return;
            const QString name = *std::exchange(pending, std::nullopt);
            guard.unlock();
            const std::optional<Sound> sound = load(folder + QLatin1Char('/') + name + QStringLiteral(".aiff"));
            guard.lock();
            // A player that went meanwhile plays nothing, and a newer sound replaces this one.
            if (stopping)
                return;
            if (!sound || pending)
                continue;
            guard.unlock();
            play(*sound, name.toUtf8());
            guard.lock();
        }
    }

    // Each call that waits for the server waits away from work, with nothing but the thread's own
    // locals: the program may end meanwhile.
    void play(const Sound& sound, const QByteArray& name)
    {
        const pa_sample_spec spec{.format = PA_SAMPLE_FLOAT32NE,
                                  .rate = std::uint32_t(sound.sampleRate),
                                  .channels = std::uint8_t(sound.channels)};
        if (!pa_sample_spec_valid(&spec))
            return;
        // Without a prebuffer the server starts at the first bytes, so the whole sound can be written
        // at once and the wait for its end stays interruptible.
        const pa_buffer_attr attributes{.maxlength = std::uint32_t(-1),
                                        .tlength = std::uint32_t(-1),
                                        .prebuf = 0,
                                        .minreq = std::uint32_t(-1),
                                        .fragsize = std::uint32_t(-1)};
        const char* const address = server.isEmpty() ? nullptr : server.constData();
        const char* const streamName = name.constData();
        const pulse::SimplePtr stream(BackgroundThreads::away([address, streamName, &spec, &attributes] {
            int error = 0;
            return pa_simple_new(address, "Sondrel", PA_STREAM_PLAYBACK, nullptr, streamName, &spec, nullptr,
                                 &attributes, &error);
        }));
        if (!stream)
            return;
        pa_simple* const playing = stream.get();
        const void* const samples = sound.samples.data();
        const std::size_t size = sound.samples.size() * sizeof(float);
        if (BackgroundThreads::away([playing, samples, size] {
                int error = 0;
                return pa_simple_write(playing, samples, size, &error);
            }) < 0)
            return;

        // What the server still has to play, the written sound among it.
        pa_usec_t remaining = BackgroundThreads::away([playing] {
            int error = 0;
            return pa_simple_get_latency(playing, &error);
        });
        if (remaining == pa_usec_t(-1))
            remaining =
                pa_usec_t(sound.samples.size() / std::size_t(sound.channels)) * 1000000 / pa_usec_t(sound.sampleRate);
        const bool cutShort = interrupted(std::chrono::microseconds(remaining));
        BackgroundThreads::away([playing, cutShort] {
            int error = 0;
            return cutShort ? pa_simple_flush(playing, &error) : pa_simple_drain(playing, &error);
        });
    }

    // Waits up to `duration` and tells whether a newer sound or the player's end came meanwhile.
    bool interrupted(std::chrono::microseconds duration)
    {
        std::unique_lock guard(lock);
        return wake.wait_for(guard, duration, [this] { return stopping || pending; });
    }
};

PulseSoundPlayer::PulseSoundPlayer(QString folder, QByteArray server) : m_worker(std::make_shared<Worker>())
{
    m_worker->folder = std::move(folder);
    m_worker->server = std::move(server);
}

PulseSoundPlayer::~PulseSoundPlayer()
{
    {
        const std::lock_guard guard(m_worker->lock);
        m_worker->stopping = true;
        // The thread's own end counts as work, so that the program's end waits for it and joins it.
        m_thread.handOver();
    }
    m_worker->wake.notify_one();
}

void PulseSoundPlayer::play(const QString& name)
{
    // A name is a file of the folder, never a path to elsewhere.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return;
    {
        const std::lock_guard guard(m_worker->lock);
        m_worker->pending = name;
        m_thread.handOver();
    }
    m_worker->wake.notify_one();
    if (!m_started) {
        m_started = true;
        m_thread = BackgroundThreads::start([worker = m_worker] { worker->run(); });
    }
}
