#include "platform/linux/PulseSoundPlayer.h"

#include "LateThreads.h"
#include "PrivateAudioServer.h"
#include "ReadyDeadline.h"
#include "platform/BackgroundThreads.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

// Plays into an audio server of the test's own whose only output is a null sink, and listens to
// that sink's monitor: what arrives there is what a speaker would have played.
namespace {

constexpr int rate = 48000;
constexpr int timeoutMs = readyDeadlineMs;

std::vector<float> floatsOf(const QByteArray& bytes)
{
    std::vector<float> samples(std::size_t(bytes.size()) / sizeof(float));
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

// A sound's audible part: where it rises above a fraction of its loudest sample and where it ends.
struct Audible {
    float peak = 0;
    std::size_t first = 0;
    std::size_t last = 0;

    double milliseconds() const { return double(last - first) * 1000.0 / rate; }

    // The pitch over `length` milliseconds that begin `offset` milliseconds after the start, or
    // before the end when negative, from the rate at which the samples cross zero.
    double pitchAt(const std::vector<float>& samples, double offset, double length) const
    {
        const auto begin = std::size_t(double(offset >= 0 ? first : last) + offset * rate / 1000);
        const auto count = std::size_t(length * rate / 1000);
        int crossings = 0;
        for (std::size_t i = begin + 1; i < begin + count && i < samples.size(); ++i) {
            if ((samples[i - 1] < 0) != (samples[i] < 0))
                ++crossings;
        }
        return crossings / 2.0 / (length / 1000);
    }
};

std::optional<Audible> audiblePart(const std::vector<float>& samples, float threshold)
{
    Audible part;
    for (const float sample : samples)
        part.peak = std::max(part.peak, std::abs(sample));
    const auto loud = [threshold](float sample) {
        return std::abs(sample) >= threshold;
    };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end())
        return std::nullopt;
    part.first = std::size_t(first - samples.begin());
    part.last = std::size_t(std::find_if(samples.rbegin(), samples.rend(), loud).base() - samples.begin());
    return part;
}

// How long the samples are loud, in 5 ms steps: a silence between two sounds does not count.
double loudMilliseconds(const std::vector<float>& samples, float threshold)
{
    constexpr std::size_t step = rate / 200;
    int loudSteps = 0;
    for (std::size_t begin = 0; begin < samples.size(); begin += step) {
        const auto end = samples.begin() + std::ptrdiff_t(std::min(begin + step, samples.size()));
        if (std::any_of(samples.begin() + std::ptrdiff_t(begin), end,
                        [threshold](float sample) { return std::abs(sample) >= threshold; }))
            ++loudSteps;
    }
    return loudSteps * 5.0;
}

// The sound file itself, decoded by FFmpeg's own tool in the monitor's format.
std::vector<float> decodedFile(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", path, "-f", "f32le", "-ac", "1", "-ar", QString::number(rate), "-"});
    ffmpeg.waitForFinished(30000);
    return floatsOf(ffmpeg.readAllStandardOutput());
}

QString soundFile(const QString& name)
{
    return QStringLiteral(SONDREL_SOUNDS_DIR "/") + name + QStringLiteral(".aiff");
}

// Records the speaker's monitor with the server's own recording tool, mono, 32-bit float.
class SpeakerRecording {
public:
    explicit SpeakerRecording(const PrivateAudioServer& server)
    {
        m_process.start("parec",
                        {"--server=" + QString::fromUtf8(server.address()),
                         "--device=" + QString::fromUtf8(PrivateAudioServer::speakerMonitor()), "--format=float32le",
                         "--rate=" + QString::number(rate), "--channels=1", "--latency-msec=10"});
        m_started = m_process.waitForReadyRead(timeoutMs);
        m_process.readAllStandardOutput();
    }
    ~SpeakerRecording()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    SpeakerRecording(const SpeakerRecording&) = delete;
    SpeakerRecording& operator=(const SpeakerRecording&) = delete;

    bool isRecording() const { return m_started; }

    // Waits (running the event loop, which reads the tool's output) and returns everything recorded.
    const std::vector<float>& listen(int milliseconds)
    {
        QTest::qWait(milliseconds);
        return take();
    }

    // Waits until the speaker plays something louder than `threshold`, and tells whether it did.
    bool waitForSound(float threshold)
    {
        return QTest::qWaitFor(
            [&] {
                const std::vector<float>& samples = take();
                return std::any_of(samples.begin(), samples.end(),
                                   [threshold](float sample) { return std::abs(sample) >= threshold; });
            },
            timeoutMs);
    }

private:
    const std::vector<float>& take()
    {
        m_pending += m_process.readAllStandardOutput();
        const qsizetype whole = m_pending.size() - m_pending.size() % qsizetype(sizeof(float));
        const std::vector<float> more = floatsOf(m_pending.left(whole));
        m_pending.remove(0, whole);
        m_samples.insert(m_samples.end(), more.begin(), more.end());
        return m_samples;
    }

    QProcess m_process;
    QByteArray m_pending;
    std::vector<float> m_samples;
    bool m_started = false;
};

class PulseSoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning()) << server.log().toStdString();
        ASSERT_TRUE(speaker.isRecording()) << "parec did not record the speaker's monitor";
    }

    PrivateAudioServer server{std::nullopt, true};
    SpeakerRecording speaker{server};
};

class BundledSoundTest : public PulseSoundPlayerTest, public ::testing::WithParamInterface<const char*> {};

struct UnplayableCase {
    const char* label;
    const char* name;
};

class UnplayableSoundTest : public PulseSoundPlayerTest, public ::testing::WithParamInterface<UnplayableCase> {};

class UnresponsiveServerTest : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(BundledSoundTest, PlaysOnTheSpeakerAsItSoundsInItsFile)
{
    const QString name = QString::fromLatin1(GetParam());
    const std::vector<float> file = decodedFile(soundFile(name));
    const std::optional<Audible> expected = audiblePart(file, 0.02f);
    ASSERT_TRUE(expected) << "ffmpeg could not decode " << soundFile(name).toStdString();
    const float threshold = expected->peak / 5;
    const std::optional<Audible> inFile = audiblePart(file, threshold);

    PulseSoundPlayer player(QStringLiteral(":/sounds"), server.address());
    QElapsedTimer calling;
    calling.start();
    player.play(name);
    EXPECT_LT(calling.elapsed(), 20) << "play() waited for the sound";
    ASSERT_TRUE(speaker.waitForSound(threshold)) << "nothing reached the speaker";
    const std::vector<float>& heard = speaker.listen(400);

    const std::optional<Audible> played = audiblePart(heard, threshold);
    ASSERT_TRUE(played);
    EXPECT_NEAR(played->peak, inFile->peak, inFile->peak * 0.15) << "the sound's loudness changed";
    // The length and pitch as played depend on the player's thread keeping time.
    if (backgroundThreadsRunLate())
        return;
    EXPECT_NEAR(played->milliseconds(), inFile->milliseconds(), 20.0) << "the sound's length changed";
    // Wrong rates or channels shift the pitch; a different file has its notes the other way round.
    EXPECT_NEAR(played->pitchAt(heard, 10, 40), inFile->pitchAt(file, 10, 40), 40.0);
    EXPECT_NEAR(played->pitchAt(heard, -50, 40), inFile->pitchAt(file, -50, 40), 40.0);
}

INSTANTIATE_TEST_SUITE_P(Sounds, BundledSoundTest, ::testing::Values("start_recording", "end_recording"));

TEST_F(PulseSoundPlayerTest, ANewerSoundCutsTheOlderShort)
{
    if (backgroundThreadsRunLate())
        GTEST_SKIP() << "it measures the sounds as played, in real time";
    const std::vector<float> start = decodedFile(soundFile("start_recording"));
    const std::vector<float> end = decodedFile(soundFile("end_recording"));
    const float threshold = audiblePart(end, 0.02f)->peak / 5;
    const double endLength = audiblePart(end, threshold)->milliseconds();

    PulseSoundPlayer player(QStringLiteral(":/sounds"), server.address());
    player.play("start_recording");
    ASSERT_TRUE(speaker.waitForSound(threshold));
    // Well into the start sound's first note.
    speaker.listen(50);
    player.play("end_recording");
    const std::vector<float>& heard = speaker.listen(500);

    const std::optional<Audible> played = audiblePart(heard, threshold);
    ASSERT_TRUE(played);
    // The start sound began, the end sound came after it and played in full...
    EXPECT_NEAR(played->pitchAt(heard, 10, 30), 659.25, 40.0) << "the start sound's first note was not heard first";
    EXPECT_GT(played->milliseconds(), endLength + 40);
    EXPECT_NEAR(played->pitchAt(heard, -50, 40), 659.25, 40.0) << "the end sound's last note was not heard last";
    // ...without waiting for the start sound to finish. The end sound's own load and stream may come
    // a moment after the start sound stopped: only what sounded counts, not the silence between.
    EXPECT_LT(loudMilliseconds(heard, threshold),
              loudMilliseconds(start, threshold) + loudMilliseconds(end, threshold) - 30);
}

TEST_P(UnplayableSoundTest, PlaysNothingAndTheNextSoundStillPlays)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir("sounds"));
    const QString folder = root.filePath("sounds");
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QFile real(soundFile("start_recording"));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray sound = real.readAll();
    ASSERT_TRUE(write(folder + "/good.aiff", sound));
    ASSERT_TRUE(write(folder + "/garbage.aiff", QByteArray(4096, '\x5a')));
    ASSERT_TRUE(write(folder + "/empty.aiff", {}));
    // The header promises samples that the file does not hold.
    ASSERT_TRUE(write(folder + "/header-only.aiff", sound.left(54)));
    ASSERT_TRUE(write(folder + "/not-aiff.aiff", "FORM\0\0\0\x04WAVE"));
    // A sound outside the folder, reachable only through a path.
    ASSERT_TRUE(write(root.filePath("outside.aiff"), sound));

    PulseSoundPlayer player(folder, server.address());
    player.play(QString::fromLatin1(GetParam().name));
    const std::optional<Audible> before = audiblePart(speaker.listen(400), 0.02f);
    EXPECT_FALSE(before) << "something played";

    player.play("good");
    EXPECT_TRUE(speaker.waitForSound(0.05f)) << "the player stopped playing after the unplayable sound";
}

INSTANTIATE_TEST_SUITE_P(Files, UnplayableSoundTest,
                         ::testing::Values(UnplayableCase{"Missing", "no_such_sound"},
                                           UnplayableCase{"Garbage", "garbage"}, UnplayableCase{"Empty", "empty"},
                                           UnplayableCase{"HeaderOnly", "header-only"},
                                           UnplayableCase{"NotAiff", "not-aiff"},
                                           UnplayableCase{"PathOutsideTheFolder", "../outside"},
                                           UnplayableCase{"NoName", ""}),
                         [](const auto& info) { return std::string(info.param.label); });

// The start rises from E5 to B5, the end falls back.
TEST(SoundFileTest, TheStartRisesAndTheEndFalls)
{
    for (const auto& [name, rising] : {std::pair{"start_recording", true}, std::pair{"end_recording", false}}) {
        const std::vector<float> file = decodedFile(soundFile(QString::fromLatin1(name)));
        const std::optional<Audible> part = audiblePart(file, 0.05f);
        ASSERT_TRUE(part) << name;
        const double first = part->pitchAt(file, 10, 40);
        const double last = part->pitchAt(file, -50, 40);
        EXPECT_NEAR(rising ? first : last, 659.25, 30.0) << name;
        EXPECT_NEAR(rising ? last : first, 987.77, 30.0) << name;
        EXPECT_NEAR(part->milliseconds(), 170.0, 30.0) << name;
    }
}

TEST_P(UnresponsiveServerTest, NeitherPlayNorTheEndOfThePlayerWaitsForIt)
{
    const bool stalled = GetParam();
    PrivateAudioServer server(std::nullopt, true);
    ASSERT_TRUE(server.isRunning()) << server.log().toStdString();
    server.setStalled(stalled);

    QElapsedTimer calling;
    calling.start();
    {
        PulseSoundPlayer player(QStringLiteral(":/sounds"),
                                stalled ? server.address() : QByteArray("unix:/nonexistent/sondrel/native"));
        player.play("start_recording");
        // Give the player's thread time to get stuck in the server before asking for more.
        QTest::qWait(200);
        calling.restart();
        for (int i = 0; i < 5; ++i) {
            player.play("end_recording");
            player.play("start_recording");
        }
    }
    EXPECT_LT(calling.elapsed(), 50) << "the caller waited for the audio server";
    // Nor would the program's end: the thread does not count as at work while it waits for the server.
    EXPECT_TRUE(BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(readyDeadlineMs)))
        << "the player's thread counts as at work while it waits for the audio server";
    server.setStalled(false);
}

INSTANTIATE_TEST_SUITE_P(Servers, UnresponsiveServerTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Stalled" : "Absent"; });
