#include "platform/linux/FfmpegAacFileWriter.h"

#include "AudioFileProbe.h"
#include "QtPrinters.h"
#include "platform/AudioBuffer.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

// The recording files as a reader finds them, from no sample at all to several seconds: a stop can
// come before the first buffer, in the middle of the encoder's frame, or long after.
namespace {

struct Written {
    int sampleRate;
    int channels;
    int frames;
};

std::ostream& operator<<(std::ostream& out, const Written& written)
{
    return out << written.frames << " frames at " << written.sampleRate << " Hz, " << written.channels << " channels";
}

class FfmpegAacFileWriterTest : public ::testing::TestWithParam<Written> {};

// Appends a 440 Hz tone at half of full scale in every channel, in buffers of 1024 frames as captured.
void appendTone(AacFileWriter& writer, const Written& written)
{
    constexpr int bufferFrames = 1024;
    std::vector<float> tone(std::size_t(written.frames));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * float(std::sin(2 * std::numbers::pi * 440 * double(i) / written.sampleRate));
    for (int offset = 0; offset < written.frames; offset += bufferFrames) {
        const std::vector<const float*> channels(std::size_t(written.channels), tone.data() + offset);
        writer.append(
            AudioBuffer{.channels = channels, .frameLength = std::min(bufferFrames, written.frames - offset)});
    }
}

} // namespace

TEST_P(FfmpegAacFileWriterTest, TheClosedFileHoldsWhatWasAppendedInItsFormat)
{
    const Written written = GetParam();
    const QTemporaryDir folder;
    const QString path = folder.filePath("recording.m4a");
    FfmpegAacFileWriter writer;
    writer.open(path, {.sampleRate = double(written.sampleRate), .channelCount = written.channels});
    appendTone(writer, written);
    writer.close();
    EXPECT_FALSE(writer.isOpen());

    const AudioFileProbe file = probeAudioFile(path);
    EXPECT_EQ(file.codec, "aac");
    EXPECT_EQ(file.sampleRate, written.sampleRate);
    EXPECT_EQ(file.channels, written.channels);
    const std::optional<std::vector<float>> samples = decodeAudioFile(path);
    ASSERT_TRUE(samples.has_value()) << "the file does not decode";
    // The reader hands out whole encoder frames of 1024 samples, the last one with its padding.
    const std::size_t wholeFrames = (std::size_t(written.frames) + 1023) / 1024 * 1024;
    EXPECT_GE(samples->size(), std::size_t(written.frames));
    EXPECT_LE(samples->size(), wholeFrames);
    if (written.frames >= 1024) {
        const float loudest = std::ranges::max(*samples, {}, [](float sample) { return std::abs(sample); });
        EXPECT_GT(std::abs(loudest), 0.25f) << "the tone is lost";
    }
}

INSTANTIATE_TEST_SUITE_P(Recordings, FfmpegAacFileWriterTest,
                         ::testing::Values(Written{48000, 2, 0}, Written{16000, 1, 0}, Written{44100, 1, 100},
                                           Written{48000, 2, 1024}, Written{48000, 2, 1500},
                                           Written{44100, 1, 3 * 44100 + 17}));
