#include "platform/linux/PulseAudioInput.h"

#include "BackgroundWorkDone.h"
#include "EventLoopStallWatch.h"
#include "FakeStandardOutput.h"
#include "MicrophoneFeeder.h"
#include "PrivateAudioServer.h"
#include "QtPrinters.h"
#include "ReadyDeadline.h"
#include "RunTask.h"
#include "SilentSocket.h"
#include "core/AudioRecorder.h"
#include "core/RecordingError.h"
#include "platform/AudioError.h"
#include "platform/BackgroundThreads.h"
#include "platform/BackgroundWork.h"
#include "platform/linux/FfmpegAacFileWriter.h"
#include "platform/linux/PulseMicrophoneAccess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>

// The capture threads of the real input, against audio servers of the tests' own: one fed with
// silence, one whose source delivers nothing, one that stops answering, and a socket that never
// answers at all.
namespace {

QString threadPath(pid_t thread)
{
    return QStringLiteral("/proc/self/task/%1").arg(thread);
}

// The path of the socket in libpulse's server string "unix:<path>".
QString socketPath(const QByteArray& address)
{
    return QFile::decodeName(address.mid(int(qstrlen("unix:"))));
}

// A private server whose only source is a pipe, with `sound` played into it.
struct FedServer {
    explicit FedServer(int sampleRate, int channels, int silentMilliseconds)
        : server(PrivateAudioServer::PipeSource{sampleRate, channels}), pipe{server.pipePath(), sampleRate, channels},
          feeder(pipe, MicrophoneFeeder::silence(pipe, silentMilliseconds))
    {
    }

    PrivateAudioServer server;
    MicrophoneFeeder::Pipe pipe;
    MicrophoneFeeder feeder;
};

} // namespace

// An exception escaping a thread ends the whole program; on the capture thread it ends the capture.
TEST(PulseAudioInputTest, AnExceptionOnTheCaptureThreadEndsTheCaptureNotTheProgram)
{
    FedServer fed(48000, 2, 500);
    ASSERT_TRUE(fed.server.isRunning()) << fed.server.log().toStdString();
    ASSERT_TRUE(fed.feeder.isPlaying());
    // Before the input, which stops calling the tap as it goes.
    std::atomic<int> calls = 0;
    PulseAudioInput input(fed.server.address());
    const AudioFormat format = input.format();
    ASSERT_GT(format.sampleRate, 0);

    input.start(format, AudioRecorder::bufferSize, [&calls](const AudioBuffer&) {
        ++calls;
        throw std::runtime_error("the tap broke");
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, readyDeadlineMs));
    QTest::qWait(200);
    EXPECT_EQ(calls, 1) << "the capture went on after its tap threw";
    input.stop();
}

// A working source: the input's destruction ends its capture thread (after the read it is in) instead
// of leaving it running, and no buffer reaches the tap once the input is gone.
TEST(PulseAudioInputTest, DestroyingTheInputEndsItsCaptureThread)
{
    // A buffer lasts half a second here, so the thread is in a read when the input goes.
    FedServer fed(2000, 1, 1000);
    ASSERT_TRUE(fed.server.isRunning()) << fed.server.log().toStdString();
    std::atomic<pid_t> captureThread = 0;
    std::atomic<int> buffers = 0;
    int buffersBeforeTheEnd = 0;
    {
        PulseAudioInput input(fed.server.address());
        const AudioFormat format = input.format();
        ASSERT_EQ(format, AudioFormat({2000, 1}));
        input.start(format, AudioRecorder::bufferSize, [&](const AudioBuffer&) {
            captureThread = ::gettid();
            ++buffers;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return captureThread != 0; }, readyDeadlineMs));
        ASSERT_TRUE(QFileInfo::exists(threadPath(captureThread)));
        buffersBeforeTheEnd = buffers;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(threadPath(captureThread)); }, readyDeadlineMs))
        << "the capture thread outlived its input";
    EXPECT_EQ(buffers, buffersBeforeTheEnd) << "a buffer reached the tap after the input had gone";
}

struct StalledCase {
    const char* label;
    // Whether the whole server stops answering, not just its source.
    bool server;
};

class StalledCaptureTest : public ::testing::TestWithParam<StalledCase> {};

// A source that delivers nothing (nobody writes into its pipe), or a server that stops answering,
// keeps the capture thread in a read that does not return: the input's end does not wait for it, nor
// would the program's end (the thread does not count as at work while it waits on the server).
TEST_P(StalledCaptureTest, TheInputsEndWaitsNeitherForTheSourceNorForTheServer)
{
    PrivateAudioServer server(PrivateAudioServer::PipeSource{48000, 2});
    ASSERT_TRUE(server.isRunning()) << server.log().toStdString();
    // Before the input, which stops calling the tap as it goes.
    std::atomic<int> buffers = 0;
    auto input = std::make_unique<PulseAudioInput>(server.address());
    const AudioFormat format = input->format();
    ASSERT_GT(format.sampleRate, 0);
    input->start(format, AudioRecorder::bufferSize, [&buffers](const AudioBuffer&) { ++buffers; });
    server.setStalled(GetParam().server);
    QTest::qWait(200);
    ASSERT_EQ(buffers, 0) << "the source is not stalled";

    QElapsedTimer destroying;
    destroying.start();
    input.reset();
    // Far below the second that quitting may take.
    EXPECT_LT(destroying.elapsed(), 200);
    EXPECT_TRUE(BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(readyDeadlineMs)))
        << "the capture thread counts as at work while it waits for the server";
    EXPECT_EQ(buffers, 0);
}

INSTANTIATE_TEST_SUITE_P(Stalls, StalledCaptureTest,
                         ::testing::Values(StalledCase{"Source", false}, StalledCase{"Server", true}),
                         [](const auto& info) { return std::string(info.param.label); });

// The server stops answering between the format and the stream: the start gives up after its time-out
// instead of waiting for ever. The input's address is a link that leads to the private server while
// the format is read, and then to a socket that takes the connection and never answers; nothing but
// the test decides when the server stops answering. The start runs on a thread of its own, as the
// recorder's, and neither that thread nor the capture thread counts as at work while they wait for
// the server, so the program's end would not wait for them.
TEST(PulseAudioInputTest, AServerThatStopsAnsweringFailsTheStartAfterItsTimeOut)
{
    PrivateAudioServer server(PrivateAudioServer::PipeSource{48000, 2});
    ASSERT_TRUE(server.isRunning()) << server.log().toStdString();
    SilentSocket silent;
    ASSERT_TRUE(silent.isListening());
    QTemporaryDir links;
    const QString link = links.filePath("native");
    ASSERT_TRUE(QFile::link(socketPath(server.address()), link));
    // Shared with the start, which may outlive a test that fails.
    const auto input = std::make_shared<PulseAudioInput>("unix:" + QFile::encodeName(link));
    const AudioFormat format = input->format();
    ASSERT_GT(format.sampleRate, 0);

    // In one step, as the rename of a link replaces the old one.
    const QString turned = links.filePath("turned");
    ASSERT_TRUE(QFile::link(socketPath(silent.address()), turned));
    ASSERT_EQ(::rename(QFile::encodeName(turned).constData(), QFile::encodeName(link).constData()), 0);
    QElapsedTimer starting;
    starting.start();
    const QFuture<bool> failed = runInBackground([input, format] {
        try {
            input->start(format, AudioRecorder::bufferSize, [](const AudioBuffer&) {});
        } catch (const AudioError&) {
            return true;
        }
        return false;
    });
    // Well before the start gives up.
    EXPECT_TRUE(BackgroundThreads::waitUntilIdle(PulseAudioInput::openTimeout / 2))
        << "the start's wait for the server counts as work";
    EXPECT_TRUE(silent.connectedWithin(PulseAudioInput::openTimeout)) << "the start did not ask the silent server";
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.isFinished(); }, int(PulseAudioInput::openTimeout.count()) * 2));
    const qint64 waited = starting.elapsed();
    EXPECT_TRUE(failed.result()) << "the start did not fail";
    EXPECT_GE(waited, PulseAudioInput::openTimeout.count() - 100);
    EXPECT_LT(waited, PulseAudioInput::openTimeout.count() + 2000);
}

// An audio server that takes the connection and never answers: the recorder's owner goes on serving
// its events while the start waits for the format, and then learns that there is nothing to record.
TEST(PulseAudioInputTest, AnAudioServerThatNeverAnswersLeavesTheRecordersThreadFree)
{
    SilentSocket silent;
    ASSERT_TRUE(silent.isListening());
    PulseAudioInput input(silent.address());
    PulseMicrophoneAccess microphone(silent.address());
    FfmpegAacFileWriter writer;
    FakeStandardOutput output;
    const BackgroundWorkSettles recorderWorkSettles;
    AudioRecorder recorder(input, writer, microphone, output);
    EventLoopStallWatch watch;

    EXPECT_FALSE(runTask(recorder.requestMicrophonePermission()));
    if (const auto error = runTaskExpecting<RecordingError>(recorder.startRecording())) {
        EXPECT_EQ(error->code(), RecordingError::Code::invalidFormat);
    }

    EXPECT_LT(watch.longestStall(), EventLoopStallWatch::toleratedStall) << watch.longestStall().count() << " µs";
    EXPECT_FALSE(recorder.isRecording());
}

// The microphone lookup asks a server that never answers: its wait does not hold up the program's end,
// and its answer still comes once the object that asked is gone.
TEST(PulseMicrophoneAccessTest, ALookupOnASilentServerNeitherHoldsUpTheEndNorNeedsItsObject)
{
    SilentSocket silent;
    ASSERT_TRUE(silent.isListening());
    auto microphone = std::make_unique<PulseMicrophoneAccess>(silent.address());
    QCoro::Task<MicrophoneAccess::AuthorizationStatus> lookup = microphone->authorizationStatus();
    microphone.reset();
    // Well within the lookup's own time-out of two seconds.
    EXPECT_TRUE(BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(1000)))
        << "the lookup's wait for the server counts as work";
    EXPECT_EQ(runTask(std::move(lookup)), MicrophoneAccess::AuthorizationStatus::denied);
}
