/*
 * Tests the recorder against fakes for audio input, the AAC file writer, microphone access and
 * standard output, all owned by the fixture and passed to the recorder by reference. Each test
 * drives the recorder through its startRecording and stopRecording coroutines and pushes sample
 * buffers through input.deliver. It then checks what reached the writer, the output lines and the
 * recorder's signals. Level updates are posted to the recorder's thread, so tests flush posted
 * events before reading audioLevel. Gates hold the fake server or disk inside a call, so the tests
 * can check ordering, stalls and destruction mid-operation.
 */
#include "core/AudioRecorder.h"

#include "BackgroundWorkDone.h"
#include "EventLoopStallWatch.h"
#include "FakeAacFileWriter.h"
#include "FakeAudioInput.h"
#include "FakeMicrophoneAccess.h"
#include "FakeStandardOutput.h"
#include "Gate.h"
#include "QtPrinters.h"
#include "RunTask.h"
#include "core/RecordingError.h"
#include "platform/AudioError.h"
#include "platform/BackgroundThreads.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

namespace {

using Status = MicrophoneAccess::AuthorizationStatus;

// The description of the error of type `Error` that `start` throws; nothing when it throws none.
template <typename Error, typename Call> std::optional<std::string> failureOf(Call&& start)
{
    // Only exceptions of type Error are caught and turned into their what() text; any other
    // exception propagates to the test.
    try {
        start();
    } catch (const Error& error) {
        return error.what();
    }
    return std::nullopt;
}

// Builds one two-channel buffer with every sample of a channel equal. The default frame count is
// the recorder's bufferSize, which the tests below count as 1024 frames per buffer.
std::vector<std::vector<float>> constant(float channel0, float channel1 = 0, int frames = AudioRecorder::bufferSize)
{
    return {std::vector<float>(std::size_t(frames), channel0), std::vector<float>(std::size_t(frames), channel1)};
}

class AudioRecorderTest : public ::testing::Test {
protected:
    ~AudioRecorderTest() override
    {
        // The files that the recorder's work still under way may open are among them then.
        waitForBackgroundWork();
        // Deletes every path the writer opened, so the tests leave no files in the temporary
        // folder; a path that was never created just fails to be removed.
        for (const QString& path : writer.openedPaths)
            QFile::remove(path);
    }

    // Lets the recorder's queued level updates run.
    static void deliverQueuedLevels() { QCoreApplication::sendPostedEvents(); }

    void start() { runTask(recorder.startRecording()); }
    std::optional<QUrl> stop() { return runTask(recorder.stopRecording()); }

    FakeAudioInput input;
    FakeAacFileWriter writer;
    FakeMicrophoneAccess microphone;
    FakeStandardOutput output;
    AudioRecorder recorder{input, writer, microphone, output};
};

} // namespace

TEST_F(AudioRecorderTest, RecordsIntoANewUuidNamedFileInTheTemporaryFolder)
{
    // A mono 44.1 kHz input, so the test can check that the writer settings and the started format
    // copy the input's format.
    input.inputFormat = {44100, 1};
    start();

    ASSERT_EQ(writer.openedPaths.size(), 1);
    const QFileInfo file(writer.openedPaths.front());
    EXPECT_EQ(file.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.m4a$")
                    .match(file.fileName())
                    .hasMatch())
        << file.fileName().toStdString();
    EXPECT_EQ(writer.settings.sampleRate, 44100);
    EXPECT_EQ(writer.settings.channelCount, 1);
    EXPECT_EQ(writer.settings.encoderQuality, 96);
    EXPECT_EQ(input.startedFormat, AudioFormat({44100, 1}));
    EXPECT_EQ(input.framesPerBuffer, 1024);
    EXPECT_TRUE(recorder.isRecording());

    ASSERT_TRUE(input.deliver(constant(0.5f, 0.5f, 1024)));
    ASSERT_TRUE(input.deliver(constant(0.5f, 0.5f, 1024)));
    const std::optional<QUrl> url = stop();

    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->toLocalFile(), file.filePath());
    // Two delivered buffers of 1024 frames give 1024 + 1024 = 2048 appended frames.
    EXPECT_EQ(writer.appendedFrames, 2048);
    EXPECT_EQ(writer.closes, 1);
    EXPECT_FALSE(input.isRunning());
    EXPECT_EQ(recorder.recordingURL(), url) << "the most recent file stays known after the stop";
    EXPECT_EQ(output.lines(),
              QStringList({"Recording started: " + file.filePath(), "Recording stopped: " + file.filePath()}));

    start();
    stop();
    ASSERT_EQ(writer.openedPaths.size(), 2);
    EXPECT_NE(writer.openedPaths[0], writer.openedPaths[1]) << "each recording gets a new file";
}

TEST_F(AudioRecorderTest, StopAnnouncesTheEndAndALevelOfZero)
{
    start();
    // A constant 0.5 gives an RMS of about −6 dB, which maps to about 0.88, above the 0.5 asserted
    // below.
    input.deliver(constant(0.5f));
    deliverQueuedLevels();
    ASSERT_GT(recorder.audioLevel(), 0.5f);

    QSignalSpy recording(&recorder, &AudioRecorder::isRecordingChanged);
    QSignalSpy level(&recorder, &AudioRecorder::audioLevelChanged);
    // The spies are created only after the earlier level update, so they count just what the stop
    // emits: exactly one change of each.
    stop();

    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(recorder.audioLevel(), 0.0f);
    ASSERT_EQ(recording.size(), 1);
    EXPECT_EQ(recording.front().front().toBool(), false);
    ASSERT_EQ(level.size(), 1);
    EXPECT_EQ(level.front().front().toFloat(), 0.0f);
}

TEST_F(AudioRecorderTest, StopWithoutARecordingReturnsNothingAndChangesNothing)
{
    start();
    ASSERT_TRUE(stop().has_value());

    QSignalSpy recording(&recorder, &AudioRecorder::isRecordingChanged);
    QSignalSpy level(&recorder, &AudioRecorder::audioLevelChanged);
    // A second stop returns nothing and emits no signals. The writer is still closed only once and
    // the output still has just the two lines of the first recording.
    EXPECT_FALSE(stop().has_value());
    EXPECT_EQ(recording.size(), 0);
    EXPECT_EQ(level.size(), 0);
    EXPECT_EQ(writer.closes, 1);
    EXPECT_EQ(output.lines().size(), 2);
}

class InvalidInputFormatTest : public AudioRecorderTest, public ::testing::WithParamInterface<double> {};

TEST_P(InvalidInputFormatTest, StartFailsWithInvalidFormatBeforeAnyFileExists)
{
    // Zero, negative and NaN sample rates must all be rejected before the writer or the input is
    // touched.
    input.inputFormat = {GetParam(), 2};
    QSignalSpy recording(&recorder, &AudioRecorder::isRecordingChanged);

    EXPECT_EQ(failureOf<RecordingError>([this] { start(); }), "Invalid audio format");
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(recording.size(), 0);
    EXPECT_TRUE(writer.openedPaths.isEmpty());
    // A URL is already set even though the start failed, yet no file exists at it.
    ASSERT_TRUE(recorder.recordingURL().has_value());
    EXPECT_FALSE(QFileInfo::exists(recorder.recordingURL()->toLocalFile()));
    EXPECT_EQ(input.starts, 0);
    EXPECT_TRUE(output.lines().isEmpty());
    EXPECT_FALSE(stop().has_value());
}

INSTANTIATE_TEST_SUITE_P(NoUsableInput, InvalidInputFormatTest,
                         ::testing::Values(0.0, -44100.0, std::numeric_limits<double>::quiet_NaN()));

TEST_F(AudioRecorderTest, PlatformFailuresPassThroughUnchanged)
{
    const auto starting = [this] {
        start();
    };
    // The writer's open failure comes before the input is started, so input.starts stays 0 and the
    // error text passes through unchanged.
    writer.openFailure = "Permission denied: cannot create the file";
    EXPECT_EQ(failureOf<AudioError>(starting), "Permission denied: cannot create the file");
    EXPECT_EQ(input.starts, 0);
    EXPECT_FALSE(recorder.isRecording());

    writer.openFailure.reset();
    // Here the file opens but the input fails to start. The just-opened file is closed at once,
    // giving the single close counted below.
    input.startFailure = "Connection refused";
    EXPECT_EQ(failureOf<AudioError>(starting), "Connection refused");
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_TRUE(output.lines().isEmpty());
    EXPECT_FALSE(writer.isOpen()) << "the file of the failed start is completed at once";
    EXPECT_EQ(writer.closes, 1);

    input.startFailure.reset();
    // After both failures a normal start works and opens a second path, one per attempt that
    // reached the writer.
    start();
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_EQ(writer.openedPaths.size(), 2);
}

struct LevelCase {
    const char* name;
    float amplitude;
    float expectedLevel;
};

class AudioLevelTest : public AudioRecorderTest, public ::testing::WithParamInterface<LevelCase> {};

// With constant samples the RMS equals the absolute amplitude. The level is (dB + 50) / 50,
// clamped to 0..1: 0.1 is −20 dB, so (−20 + 50) / 50 = 0.6, and 0.0316 is −30 dB, giving 0.4. A
// value of 2.5 is about +8 dB and clamps to 1; silence and −50 dB both give 0.
TEST_P(AudioLevelTest, MapsTheFirstChannelsRmsFromMinus50DbToFullScale)
{
    start();
    // The second channel is loud throughout: only the first one counts.
    input.deliver(constant(GetParam().amplitude, 1.0f));
    deliverQueuedLevels();
    EXPECT_NEAR(recorder.audioLevel(), GetParam().expectedLevel, 0.001f);
}

// The name field gives each instance a readable test name.
INSTANTIATE_TEST_SUITE_P(Levels, AudioLevelTest,
                         ::testing::Values(LevelCase{"Silence", 0.0f, 0.0f}, LevelCase{"Minus50dB", 0.00316f, 0.0f},
                                           LevelCase{"Minus30dB", 0.0316228f, 0.4f}, LevelCase{"Minus20dB", 0.1f, 0.6f},
                                           LevelCase{"NegativeSamples", -0.1f, 0.6f},
                                           LevelCase{"FullScale", 1.0f, 1.0f}, LevelCase{"Clipping", 2.5f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioRecorderTest, BufferWithoutSamplesPublishesNoLevel)
{
    start();
    // Sets a known level of 0.6 first, so an unwanted publish from the empty buffers would show as
    // a changed value.
    input.deliver(constant(0.1f));
    deliverQueuedLevels();
    QSignalSpy level(&recorder, &AudioRecorder::audioLevelChanged);

    // Neither empty delivery may emit audioLevelChanged, and the level stays at the earlier 0.6.
    input.deliverEmpty(2);
    input.deliverEmpty(0);
    deliverQueuedLevels();

    EXPECT_EQ(level.size(), 0);
    EXPECT_NEAR(recorder.audioLevel(), 0.6f, 0.001f);
}

TEST_F(AudioRecorderTest, CaptureThreadBuffersReachTheFileAndTheLevelOnTheRecordersThread)
{
    start();
    QThread* levelThread = nullptr;
    // A direct connection runs the lambda on whichever thread emits, so levelThread records the
    // emitting thread. It must match the recorder's thread even though the buffers come from
    // another thread.
    QObject::connect(
        &recorder, &AudioRecorder::audioLevelChanged, &recorder,
        [&levelThread] { levelThread = QThread::currentThread(); }, Qt::DirectConnection);

    std::thread capture([this] {
        for (int i = 0; i < 50; ++i)
            input.deliver(constant(0.1f));
    });
    capture.join();
    deliverQueuedLevels();

    // All 50 buffers from the capture thread reach the writer: 50 × 1024 frames.
    EXPECT_EQ(writer.appendedFrames, 50 * 1024);
    EXPECT_EQ(levelThread, recorder.thread());
    EXPECT_NEAR(recorder.audioLevel(), 0.6f, 0.001f);
}

TEST_F(AudioRecorderTest, FailedBufferWriteIsReportedAndTheLevelStillPublished)
{
    start();
    // The append fails, but the failure is only printed and the level is still published, so the
    // recording continues.
    writer.appendFailure = "No space left on device";
    input.deliver(constant(0.1f));
    deliverQueuedLevels();

    EXPECT_EQ(output.lines().last(), "Error writing audio buffer: No space left on device");
    EXPECT_NEAR(recorder.audioLevel(), 0.6f, 0.001f);
    EXPECT_TRUE(recorder.isRecording());

    writer.appendFailure.reset();
    input.deliver(constant(0.1f));
    // Only the buffer after the reset counts, which shows the failed buffer's frames were not
    // counted.
    EXPECT_EQ(writer.appendedFrames, 1024) << "recording goes on after a failed write";
}

TEST_F(AudioRecorderTest, LevelQueuedBeforeTheStopIsNotPublishedAfterIt)
{
    start();
    // A full-scale level is queued but not yet delivered when the stop runs. Flushing afterwards
    // must leave the level at the 0 set by the stop.
    input.deliver(constant(1.0f));
    stop();
    deliverQueuedLevels();
    EXPECT_EQ(recorder.audioLevel(), 0.0f);

    // Nor does it reach the next recording.
    start();
    input.deliver(constant(1.0f));
    stop();
    // The new start happens before the old recording's queued level is flushed; that stale level
    // must not appear in the new recording either.
    start();
    deliverQueuedLevels();
    EXPECT_EQ(recorder.audioLevel(), 0.0f);
}

// The recorder goes while buffers keep arriving on the capture thread and the server takes its time
// to end the capture: the recorder does not wait; the capture ends after it and the file is completed,
// which the program's end waits for; no level reaches the recorder that has gone.
TEST_F(AudioRecorderTest, DestroyingTheRecorderEndsTheCaptureAndCompletesTheFile)
{
    // A separate recorder whose destruction the test controls. It records, stops and records
    // again, so its end yields the second of the two closes checked below.
    auto owned = std::make_unique<AudioRecorder>(input, writer, microphone, output);
    runTask(owned->startRecording());
    runTask(owned->stopRecording());
    runTask(owned->startRecording());
    Gate server;
    // The fake input's stop blocks at the gate, standing in for a server that is slow to end the
    // capture.
    input.onStop = server.passage();
    std::atomic<int> delivered = 0;
    std::thread capture([&] {
        // The capture thread delivers until deliver returns false, which happens only once the
        // capture has been stopped.
        while (input.deliver(constant(0.1f)))
            ++delivered;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return delivered > 0; }, readyDeadlineMs));
    // Returns without waiting for the gated stop. awaitArrivals then shows the stop was called,
    // and the failing idle wait shows that unfinished work is still counted.
    owned.reset();
    ASSERT_TRUE(server.awaitArrivals()) << "the recorder's end never stopped the capture";
    EXPECT_FALSE(BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(100)))
        << "the program's end would not wait for the file to be completed";

    server.open();
    capture.join();
    ASSERT_TRUE(waitForBackgroundWork());
    // The fixture's recorder stops the input too as it goes, after the gate.
    input.onStop = nullptr;
    EXPECT_FALSE(input.isRunning());
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(writer.closes, 2);
    // Delivers any level posted before the destruction; none may reach the destroyed recorder.
    QCoreApplication::sendPostedEvents();
}

TEST_F(AudioRecorderTest, CleanupRemovesTheLastFileAndIgnoresAMissingOne)
{
    start();
    const QString path = stop()->toLocalFile();
    ASSERT_TRUE(QFileInfo::exists(path));

    // Removes the file but keeps the URL. The second call below finds the file missing and must
    // simply return.
    recorder.cleanup();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(recorder.recordingURL()->toLocalFile(), path);
    recorder.cleanup();
}

// The audio server and the disk may take their time (a server that does not answer, a stalled file
// system); meanwhile the thread that starts and stops recordings goes on serving its events. The gates
// open from that thread's own timers, which fire only while its event loop runs.
TEST_F(AudioRecorderTest, TheOwnersEventLoopRunsWhileTheServerAndTheDiskStall)
{
    Gate server;
    Gate disk;
    // The input's format query blocks until the server gate opens, and the writer's close blocks
    // until the disk gate opens.
    input.onFormat = server.passage();
    writer.onClose = disk.passage();
    EventLoopStallWatch watch;

    // The timer can open the gate only if this thread's event loop keeps running while start
    // waits. A blocking start would never return, and the stall watch measures the longest gap in
    // the loop.
    QTimer::singleShot(EventLoopStallWatch::serviceStall, [server = server.passage()] { server.open(); });
    start();
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_LT(watch.longestStall(), EventLoopStallWatch::toleratedStall) << watch.longestStall().count() << " µs";

    watch.restart();
    QTimer::singleShot(EventLoopStallWatch::serviceStall, [disk = disk.passage()] { disk.open(); });
    const std::optional<QUrl> url = stop();
    EXPECT_TRUE(url.has_value());
    EXPECT_EQ(writer.closes, 1);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_LT(watch.longestStall(), EventLoopStallWatch::toleratedStall) << watch.longestStall().count() << " µs";
}

// A key released before the recorder has started: the stop waits for the start and ends that
// recording, so no capture is left running with nobody to stop it.
TEST_F(AudioRecorderTest, AStopAskedWhileTheStartIsUnderWayEndsThatRecording)
{
    Gate server;
    input.onFormat = server.passage();
    std::optional<QUrl> stopped;
    std::exception_ptr startFailure;
    // Both coroutines are created before the server answers, so the stop is requested while the
    // start is still waiting for the format.
    const auto pressAndRelease = [&]() -> QCoro::Task<> {
        QCoro::Task<> starting = recorder.startRecording();
        QCoro::Task<std::optional<QUrl>> stopping = recorder.stopRecording();
        server.open();
        try {
            co_await std::move(starting);
        } catch (...) {
            startFailure = std::current_exception();
        }
        stopped = co_await std::move(stopping);
    };

    runTask(pressAndRelease());
    EXPECT_FALSE(startFailure);
    ASSERT_TRUE(stopped.has_value());
    const QString path = stopped->toLocalFile();
    EXPECT_EQ(output.lines(), QStringList({"Recording started: " + path, "Recording stopped: " + path}));
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(input.isRunning());
    EXPECT_EQ(writer.closes, 1);
    EXPECT_FALSE(stop().has_value()) << "the recording was reported once";

    // A start that fails leaves its stop nothing to report.
    input.inputFormat = {0, 2};
    // Sets stopped to a value, so has_value being false afterwards proves this stop returned
    // nothing. startFailure carries over from the first run, where it stayed empty.
    stopped = QUrl();
    runTask(pressAndRelease());
    EXPECT_TRUE(startFailure);
    EXPECT_FALSE(stopped.has_value());
    EXPECT_EQ(output.lines().size(), 2);
}

// The recorder goes away while its start waits for a server that does not answer: it does not wait
// for the server; when the server answers, the start records nothing (no file, no capture) and its
// task finishes without touching the recorder.
TEST_F(AudioRecorderTest, ARecorderDestroyedDuringItsStartLeavesNothingRunning)
{
    auto owned = std::make_unique<AudioRecorder>(input, writer, microphone, output);
    Gate server;
    // Shared so that the flag stays valid in the input's hook, which the fake input keeps as long
    // as it holds the hook.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    input.onFormat = [server = server.passage(), answered] {
        server();
        *answered = true;
    };
    bool finished = false;
    const auto starting = [&finished](AudioRecorder& recorder) -> QCoro::Task<> {
        co_await recorder.startRecording();
        finished = true;
    };
    QCoro::Task<> task = starting(*owned);
    // Ensures the start is already waiting inside the format query before the recorder is
    // destroyed.
    ASSERT_TRUE(server.awaitArrivals());
    owned.reset();
    EXPECT_FALSE(*answered) << "the recorder waited for the server as it went";

    server.open();
    // Once the server answers, the orphaned start must finish without starting the input or
    // opening a file.
    runTask(std::move(task));
    ASSERT_TRUE(waitForBackgroundWork());
    EXPECT_TRUE(finished);
    EXPECT_FALSE(input.isRunning());
    EXPECT_EQ(input.starts, 0);
    EXPECT_TRUE(writer.openedPaths.isEmpty()) << "a file was left behind";
    EXPECT_TRUE(output.lines().isEmpty());
}

struct PermissionCase {
    const char* name;
    Status status;
    bool answer;
    bool granted;
    int requests;
};

class MicrophonePermissionTest : public AudioRecorderTest, public ::testing::WithParamInterface<PermissionCase> {};

// The fake is asked only while the status is notDetermined, and then its answer decides.
// Authorized grants and denied or restricted refuse without asking, whatever the answer is set to.
TEST_P(MicrophonePermissionTest, AsksOnlyWhileUndecided)
{
    microphone.status = GetParam().status;
    microphone.answer = GetParam().answer;
    EXPECT_EQ(QCoro::waitFor(recorder.requestMicrophonePermission()), GetParam().granted);
    EXPECT_EQ(microphone.requests, GetParam().requests);
}

INSTANTIATE_TEST_SUITE_P(Statuses, MicrophonePermissionTest,
                         ::testing::Values(PermissionCase{"Authorized", Status::authorized, false, true, 0},
                                           PermissionCase{"UndecidedAndAllowed", Status::notDetermined, true, true, 1},
                                           PermissionCase{"UndecidedAndRefused", Status::notDetermined, false, false,
                                                          1},
                                           PermissionCase{"Denied", Status::denied, true, false, 0},
                                           PermissionCase{"Restricted", Status::restricted, true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each code has a fixed description that what() also returns; errors compare equal only when their
// codes match.
TEST(RecordingErrorTest, DescriptionsAndEqualityByCode)
{
    using Code = RecordingError::Code;
    EXPECT_EQ(RecordingError(Code::permissionDenied).description(), "Microphone permission denied");
    EXPECT_EQ(RecordingError(Code::invalidFormat).description(), "Invalid audio format");
    EXPECT_EQ(RecordingError(Code::engineStartFailed).description(), "Failed to start audio engine");
    EXPECT_STREQ(RecordingError(Code::invalidFormat).what(), "Invalid audio format");
    EXPECT_EQ(RecordingError(Code::invalidFormat), RecordingError(Code::invalidFormat));
    EXPECT_NE(RecordingError(Code::invalidFormat), RecordingError(Code::engineStartFailed));
}
