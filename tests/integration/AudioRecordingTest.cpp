#include "AudioFileProbe.h"
#include "BackgroundWorkDone.h"
#include "FakeStandardOutput.h"
#include "MicrophoneFeeder.h"
#include "PrivateAudioServer.h"
#include "QtPrinters.h"
#include "RunTask.h"
#include "core/AudioRecorder.h"
#include "core/RecordingError.h"
#include "platform/linux/FfmpegAacFileWriter.h"
#include "platform/linux/PulseAudioInput.h"
#include "platform/linux/PulseMicrophoneAccess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <gtest/gtest.h>

// Records from the audio server that the test script starts, whose default source is a pipe that these
// tests feed with speech as a microphone, or from servers of a test's own. The files are checked with
// FFmpeg's own command-line tools.
namespace {

// The loudest sample of the decoded file, all channels mixed.
float peak(const QString& path)
{
    const std::optional<std::vector<float>> samples = decodeAudioFile(path);
    float loudest = 0;
    for (const float sample : samples.value_or(std::vector<float>()))
        loudest = std::max(loudest, std::abs(sample));
    return loudest;
}

class AudioRecordingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pipe) << "SONDREL_TEST_MICROPHONE is not set: run the tests with scripts/test";
    }

    void TearDown() override
    {
        if (recorder)
            recorder->cleanup();
    }

    void makeRecorder(const QByteArray& server = {})
    {
        input = std::make_unique<PulseAudioInput>(server);
        microphone = std::make_unique<PulseMicrophoneAccess>(server);
        recorder = std::make_unique<AudioRecorder>(*input, writer, *microphone, output);
    }

    const std::optional<MicrophoneFeeder::Pipe> pipe = MicrophoneFeeder::fromEnvironment();
    FfmpegAacFileWriter writer;
    FakeStandardOutput output;
    std::unique_ptr<PulseAudioInput> input;
    std::unique_ptr<PulseMicrophoneAccess> microphone;
    // The recorder's last stop still uses the input and the encoder once it has gone.
    BackgroundWorkSettles recorderWorkSettles;
    std::unique_ptr<AudioRecorder> recorder;
};

} // namespace

TEST_F(AudioRecordingTest, SpeechBecomesAPlayableAacFileInTheSourcesFormat)
{
    const QByteArray speech =
        MicrophoneFeeder::speech(*pipe, "Please record this sentence. It is a test of dictation.");
    ASSERT_FALSE(speech.isEmpty()) << "espeak-ng and sox made no speech";
    MicrophoneFeeder feeder(*pipe, speech);
    ASSERT_TRUE(feeder.isPlaying());
    makeRecorder();
    ASSERT_TRUE(QCoro::waitFor(recorder->requestMicrophonePermission()));

    float loudest = 0;
    QObject::connect(recorder.get(), &AudioRecorder::audioLevelChanged,
                     [&loudest](float level) { loudest = std::max(loudest, level); });
    QElapsedTimer recording;
    recording.start();
    runTask(recorder->startRecording());
    QTest::qWait(2000);
    const std::optional<QUrl> url = runTask(recorder->stopRecording());
    const double seconds = double(recording.nsecsElapsed()) / 1e9;

    ASSERT_TRUE(url.has_value());
    EXPECT_GT(loudest, 0.3f) << "the level never rose while speech played";
    QTest::qWait(100);
    EXPECT_EQ(recorder->audioLevel(), 0.0f) << "a level arrived after the stop";

    const QString path = url->toLocalFile();
    const AudioFileProbe file = probeAudioFile(path);
    EXPECT_EQ(file.codec, "aac");
    EXPECT_EQ(file.sampleRate, pipe->sampleRate);
    EXPECT_EQ(file.channels, pipe->channels);
    EXPECT_NEAR(file.duration, seconds, seconds * 0.1) << "recorded for " << seconds << " s";
    EXPECT_GT(peak(path), 0.1f) << "the file is silent";
    EXPECT_EQ(output.lines(), QStringList({"Recording started: " + path, "Recording stopped: " + path}));
}

TEST_F(AudioRecordingTest, StopReturnsAtOnceWhenTheSourceDeliversNothing)
{
    // A pipe of our own that nobody writes into, so that no sound left behind by an earlier recording
    // can reach this one: the capture's read never returns.
    PrivateAudioServer server(PrivateAudioServer::PipeSource{44100, 1});
    ASSERT_TRUE(server.isRunning()) << server.log().toStdString();
    makeRecorder(server.address());
    runTask(recorder->startRecording());
    QTest::qWait(200);
    QElapsedTimer stopping;
    stopping.start();
    const std::optional<QUrl> url = runTask(recorder->stopRecording());
    EXPECT_LT(stopping.elapsed(), 500);
    ASSERT_TRUE(url.has_value());

    // The empty recording is still a valid file, in the source's format, and holds no sound at all.
    const QString path = url->toLocalFile();
    const AudioFileProbe file = probeAudioFile(path);
    EXPECT_EQ(file.codec, "aac");
    EXPECT_EQ(file.sampleRate, 44100);
    EXPECT_EQ(file.channels, 1);
    EXPECT_EQ(decodeAudioFile(path), std::vector<float>());
    EXPECT_EQ(output.lines(), QStringList({"Recording started: " + path, "Recording stopped: " + path}));
}

class NoInputDeviceTest : public AudioRecordingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NoInputDeviceTest, StartFailsWithInvalidFormatAndPermissionIsRefused)
{
    // A server of our own without any source, or no server at all.
    std::optional<PrivateAudioServer> server;
    if (GetParam()) {
        server.emplace();
        ASSERT_TRUE(server->isRunning()) << server->log().toStdString();
    }
    makeRecorder(server ? server->address() : "unix:/nonexistent/sondrel/native");

    EXPECT_FALSE(QCoro::waitFor(recorder->requestMicrophonePermission()));
    try {
        runTask(recorder->startRecording());
        FAIL() << "the start succeeded";
    } catch (const RecordingError& error) {
        EXPECT_EQ(error.code(), RecordingError::Code::invalidFormat);
    }
    EXPECT_FALSE(recorder->isRecording());
    ASSERT_TRUE(recorder->recordingURL().has_value());
    EXPECT_FALSE(QFile::exists(recorder->recordingURL()->toLocalFile()));
}

INSTANTIATE_TEST_SUITE_P(Servers, NoInputDeviceTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "ServerWithoutSources" : "NoServer"; });
