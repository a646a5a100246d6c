#include "platform/linux/FfmpegAacFileWriter.h"

#include "platform/AudioError.h"
#include "platform/linux/FfmpegSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using ffmpeg::CodecContextPtr;
using ffmpeg::FramePtr;
using ffmpeg::PacketPtr;

struct FormatContextFree {
    void operator()(AVFormatContext* context) const
    {
        if (context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
struct AudioFifoFree {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};
using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextFree>;
using AudioFifoPtr = std::unique_ptr<AVAudioFifo, AudioFifoFree>;

std::string describe(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

int check(int result, const std::string& what)
{
    if (result < 0)
        throw AudioError(what + ": " + describe(result));
    return result;
}

template <typename T> T* checkAllocated(T* pointer, const std::string& what)
{
    if (!pointer)
        throw AudioError(what + ": out of memory");
    return pointer;
}

// The encoder's bit rate for a quality of 0 to 127: a kilobit per second and channel for each step,
// at least 16 kb/s per channel.
std::int64_t bitRate(int quality, int channels)
{
    return std::int64_t(std::max(quality, 16)) * 1000 * channels;
}

} // namespace

struct FfmpegAacFileWriter::File {
    FormatContextPtr format;
    CodecContextPtr encoder;
    AVStream* stream = nullptr;
    AudioFifoPtr pending;
    FramePtr frame;
    PacketPtr packet;
    std::int64_t nextPts = 0;
    std::int64_t packetsWritten = 0;
    std::string path;

    // Creates the file at `path` for the encoder's stream and writes its header; `movFlags` are the
    // muxer's, or none.
    void startContainer(const char* movFlags = nullptr)
    {
        AVFormatContext* context = nullptr;
        check(avformat_alloc_output_context2(&context, nullptr, "ipod", path.c_str()), "Could not create " + path);
        format.reset(context);
        stream = checkAllocated(avformat_new_stream(context, nullptr), "Could not add an audio stream to " + path);
        check(avcodec_parameters_from_context(stream->codecpar, encoder.get()),
              "Could not describe the audio of " + path);
        stream->time_base = encoder->time_base;
        check(avio_open(&context->pb, path.c_str(), AVIO_FLAG_WRITE), "Could not open " + path + " for writing");
        AVDictionary* options = nullptr;
        if (movFlags)
            av_dict_set(&options, "movflags", movFlags, 0);
        const int written = avformat_write_header(context, &options);
        av_dict_free(&options);
        check(written, "Could not write " + path);
    }

    // Hands `frames` pending samples to the encoder (none: the end of the stream) and writes what it returns.
    void encode(int frames)
    {
        AVFrame* input = nullptr;
        if (frames > 0) {
            check(av_frame_make_writable(frame.get()), "Could not prepare an audio frame");
            frame->nb_samples = frames;
            if (av_audio_fifo_read(pending.get(), reinterpret_cast<void**>(frame->data), frames) != frames)
                throw AudioError("Could not read buffered samples for " + path);
            frame->pts = nextPts;
            nextPts += frames;
            input = frame.get();
        }
        check(avcodec_send_frame(encoder.get(), input), "Could not encode audio for " + path);
        for (;;) {
            const int received = avcodec_receive_packet(encoder.get(), packet.get());
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return;
            check(received, "Could not encode audio for " + path);
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(format.get(), packet.get()), "Could not write " + path);
            ++packetsWritten;
        }
    }
};

FfmpegAacFileWriter::FfmpegAacFileWriter()
{
    // The encoder reports its statistics on every close; only warnings and errors are of interest.
    av_log_set_level(AV_LOG_WARNING);
}

FfmpegAacFileWriter::~FfmpegAacFileWriter()
{
    close();
}

void FfmpegAacFileWriter::open(const QString& path, const AacFileSettings& settings)
{
    close();
    auto file = std::make_unique<File>();
    file->path = path.toStdString();
    const std::string& name = file->path;
    const int sampleRate = int(std::lround(settings.sampleRate));
    if (sampleRate <= 0 || settings.channelCount <= 0)
        throw AudioError("Unsupported audio format for " + name);

    const AVOutputFormat* container = av_guess_format("ipod", nullptr, nullptr);
    if (!container)
        throw AudioError("No MPEG-4 audio muxer is available");
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec)
        throw AudioError("No AAC encoder is available");
    file->encoder.reset(checkAllocated(avcodec_alloc_context3(codec), "Could not create the AAC encoder"));
    AVCodecContext* encoder = file->encoder.get();
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = sampleRate;
    av_channel_layout_default(&encoder->ch_layout, settings.channelCount);
    encoder->bit_rate = bitRate(settings.encoderQuality, settings.channelCount);
    encoder->time_base = AVRational{1, sampleRate};
    if (container->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The fast coder costs a fraction of the default one's CPU time, at a quality that speech
    // recognition cannot tell apart.
    av_opt_set(encoder->priv_data, "aac_coder", "fast", 0);
    check(avcodec_open2(encoder, codec, nullptr), "Could not encode AAC at " + std::to_string(sampleRate) +
                                                      " Hz with " + std::to_string(settings.channelCount) +
                                                      " channels");

    file->startContainer();

    file->pending.reset(
        checkAllocated(av_audio_fifo_alloc(encoder->sample_fmt, settings.channelCount, encoder->frame_size * 4),
                       "Could not buffer audio"));
    file->frame.reset(checkAllocated(av_frame_alloc(), "Could not allocate an audio frame"));
    file->frame->format = encoder->sample_fmt;
    file->frame->sample_rate = sampleRate;
    file->frame->nb_samples = encoder->frame_size;
    check(av_channel_layout_copy(&file->frame->ch_layout, &encoder->ch_layout), "Could not allocate an audio frame");
    check(av_frame_get_buffer(file->frame.get(), 0), "Could not allocate an audio frame");
    file->packet.reset(checkAllocated(av_packet_alloc(), "Could not allocate an audio packet"));
    m_file = std::move(file);
}

void FfmpegAacFileWriter::append(const AudioBuffer& buffer)
{
    if (!m_file)
        throw AudioError("No audio file is open");
    File& file = *m_file;
    if (buffer.channelCount() != file.encoder->ch_layout.nb_channels)
        throw AudioError("A buffer of " + std::to_string(buffer.channelCount()) + " channels does not fit " +
                         file.path);
    if (buffer.frameLength <= 0)
        return;
    // The FIFO only reads the samples; its interface is not const-correct.
    auto** channels = reinterpret_cast<void**>(const_cast<float**>(buffer.channels.data()));
    if (av_audio_fifo_write(file.pending.get(), channels, buffer.frameLength) != buffer.frameLength)
        throw AudioError("Could not buffer audio for " + file.path);
    while (av_audio_fifo_size(file.pending.get()) >= file.encoder->frame_size)
        file.encode(file.encoder->frame_size);
}

void FfmpegAacFileWriter::close()
{
    const std::unique_ptr<File> file = std::move(m_file);
    if (!file)
        return;
    try {
        // The last, shorter frame, then the encoder's delayed packets, then the index of the file.
        if (const int rest = av_audio_fifo_size(file->pending.get()); rest > 0)
            file->encode(rest);
        file->encode(0);
        if (file->packetsWritten == 0) {
            // The muxer leaves a track without samples out of the file, which would then hold no audio
            // stream at all. A header made for fragments describes the track before any sample, so the
            // file is written again that way, without fragments: a valid recording of no length.
            file->format.reset();
            file->startContainer("empty_moov");
        }
        check(av_write_trailer(file->format.get()), "Could not complete " + file->path);
    } catch (const AudioError&) {
        // The file stays as far as it was written; its reader reports it as damaged.
    }
}
