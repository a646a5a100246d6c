#include "platform/linux/PulseAudioInput.h"

#include "BackgroundWorkDone.h"
#include "EventLoopStallWatch.h"
#include "FakeStandardOutput.h"
#include "MicrophoneFeeder.h"
#include "PrivateAudioServer.h"
#include "QtPrinters.h"
#include "ReadyDeadline.h"
#include "RunTask.h"
#include "core/AudioRecorder.h"
#include "core/RecordingError.h"
#include "platform/AudioError.h"
#include "platform/linux/FfmpegAacFileWriter.h"
#include "platform/linux/PulseMicrophoneAccess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The capture threads of the real input, against audio servers of the tests' own: one fed with
// silence, one whose source delivers nothing, one that stops answering, and a socket that never
// answers at all.
namespace {

QString threadPath(pid_t thread)
{
    return QStringLiteral("/proc/self/task/%1").arg(thread);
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

// A socket where an audio server would be, which takes connections and never says a word.
class SilentSocket {
public:
    SilentSocket()
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(m_folder.filePath("native"));
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        m_listening = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                      ::listen(m_fd, 16) == 0;
    }
    ~SilentSocket() { ::close(m_fd); }
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;

    bool isListening() const { return m_listening; }
    QByteArray address() const { return "unix:" + QFile::encodeName(m_folder.filePath("native")); }

private:
    QTemporaryDir m_folder;
    int m_fd = -1;
    bool m_listening = false;
};

} // namespace

// An exception escaping a thread ends the whole program; on the capture thread it ends the capture.
TEST(PulseAudioInputTest, AnExceptionOnTheCaptureThreadEndsTheCaptureNotTheProgram)
{
    FedServer fed(48000, 2, 500);
    ASSERT_TRUE(fed.server.isRunning()) << fed.server.log().toStdString();
    ASSERT_TRUE(fed.feeder.isPlaying());
    PulseAudioInput input(fed.server.address());
    const AudioFormat format = input.format();
    ASSERT_GT(format.sampleRate, 0);

    std::atomic<int> calls = 0;
    input.start(format, AudioRecorder::bufferSize, [&calls](const AudioBuffer&) {
        ++calls;
        throw std::runtime_error("the tap broke");
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, readyDeadlineMs));
    QTest::qWait(200);
    EXPECT_EQ(calls, 1) << "the capture went on after its tap threw";
    input.stop();
}

// A working source: the input's destruction ends its capture thread instead of leaving it running.
TEST(PulseAudioInputTest, DestroyingTheInputEndsItsCaptureThread)
{
    // A buffer lasts half a second here, so a thread left to end on its own would still be reading.
    FedServer fed(2000, 1, 1000);
    ASSERT_TRUE(fed.server.isRunning()) << fed.server.log().toStdString();
    std::atomic<pid_t> captureThread = 0;
    {
        PulseAudioInput input(fed.server.address());
        const AudioFormat format = input.format();
        ASSERT_EQ(format, AudioFormat({2000, 1}));
        input.start(format, AudioRecorder::bufferSize,
                    [&captureThread](const AudioBuffer&) { captureThread = ::gettid(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return captureThread != 0; }, readyDeadlineMs));
        ASSERT_TRUE(QFileInfo::exists(threadPath(captureThread)));
    }
    QTest::qWait(20);
    EXPECT_FALSE(QFileInfo::exists(threadPath(captureThread))) << "the capture thread outlived its input";
}

// A source that delivers nothing (nobody writes into its pipe) keeps its capture thread in a read that
// never returns: the destructor waits only up to its bound, and the program goes on.
TEST(PulseAudioInputTest, AStalledSourceHoldsTheDestructorOnlyUpToItsBound)
{
    PrivateAudioServer server(PrivateAudioServer::PipeSource{48000, 2});
    ASSERT_TRUE(server.isRunning()) << server.log().toStdString();
    auto input = std::make_unique<PulseAudioInput>(server.address());
    const AudioFormat format = input->format();
    ASSERT_GT(format.sampleRate, 0);
    std::atomic<int> buffers = 0;
    input->start(format, AudioRecorder::bufferSize, [&buffers](const AudioBuffer&) { ++buffers; });
    QTest::qWait(200);
    ASSERT_EQ(buffers, 0) << "the source is not stalled";

    QElapsedTimer destroying;
    destroying.start();
    input.reset();
    EXPECT_LT(destroying.elapsed(), PulseAudioInput::endTimeout.count() + 500);
    EXPECT_EQ(buffers, 0);
}

// The server stops answering (here: it is stopped) between the format and the stream: the start gives
// up after its time-out instead of waiting for ever.
TEST(PulseAudioInputTest, AServerThatStopsAnsweringFailsTheStartAfterItsTimeOut)
{
    PrivateAudioServer server(PrivateAudioServer::PipeSource{48000, 2});
    ASSERT_TRUE(server.isRunning()) << server.log().toStdString();
    PulseAudioInput input(server.address());
    const AudioFormat format = input.format();
    ASSERT_GT(format.sampleRate, 0);

    ASSERT_EQ(::kill(pid_t(server.processId()), SIGSTOP), 0);
    QElapsedTimer starting;
    starting.start();
    EXPECT_THROW(input.start(format, AudioRecorder::bufferSize, [](const AudioBuffer&) {}), AudioError);
    const qint64 waited = starting.elapsed();
    ::kill(pid_t(server.processId()), SIGCONT);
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
