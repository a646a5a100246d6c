#include "BenchmarkApplication.h"
#include "BenchmarkMicrophone.h"
#include "FakeMicrophoneAccess.h"
#include "FakeStandardOutput.h"
#include "RunTask.h"
#include "core/AudioRecorder.h"
#include "platform/linux/FfmpegAacFileWriter.h"
#include "platform/linux/PulseAudioInput.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>

// A recording from a PulseAudio server of the benchmark's own, whose default source is a pipe fed
// with speech in real time, through the real capture and the real AAC encoder.
namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

// Notes when the first buffer arrives, and the capture thread's CPU time at the latest buffer.
class TimedInput final : public AudioInput {
public:
    explicit TimedInput(AudioInput& input) : m_input(input) {}

    AudioFormat format() override { return m_input.format(); }
    void start(const AudioFormat& format, int framesPerBuffer, Tap tap) override
    {
        firstBuffer = false;
        m_input.start(format, framesPerBuffer, [this, tap = std::move(tap)](const AudioBuffer& buffer) {
            tap(buffer);
            // The time is written before the flag, so a reader that sees the flag sees this time.
            if (!firstBuffer) {
                firstBufferAt = Clock::now();
                firstBuffer = true;
            }
            captureThreadCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        });
    }
    void stop() override { m_input.stop(); }

    std::atomic<bool> firstBuffer = false;
    Clock::time_point firstBufferAt;
    std::atomic<double> captureThreadCpu = 0;

private:
    AudioInput& m_input;
};

// Everything a recording needs, made once for all benchmarks.
struct Setup {
    Setup()
    {
        input = std::make_unique<PulseAudioInput>(BenchmarkMicrophone::shared().address());
        timedInput = std::make_unique<TimedInput>(*input);
        recorder = std::make_unique<AudioRecorder>(*timedInput, writer, microphone, output);
    }

    std::unique_ptr<MicrophoneFeeder> speak() const { return BenchmarkMicrophone::shared().speak(); }

    std::unique_ptr<PulseAudioInput> input;
    std::unique_ptr<TimedInput> timedInput;
    FfmpegAacFileWriter writer;
    FakeMicrophoneAccess microphone;
    FakeStandardOutput output;
    std::unique_ptr<AudioRecorder> recorder;
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

// Runs the event loop, which publishes the levels, as the program's would.
void runFor(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

void discard(const std::optional<QUrl>& recording)
{
    if (recording)
        QFile::remove(recording->toLocalFile());
}

} // namespace

static void BM_StartToFirstCapturedBuffer(benchmark::State& state)
{
    if (!BenchmarkMicrophone::readyFor(state))
        return;
    Setup& recording = setup();
    for (auto _ : state) {
        const auto microphone = recording.speak();
        const Clock::time_point started = Clock::now();
        runTask(recording.recorder->startRecording());
        const QDeadlineTimer deadline(2000);
        while (!recording.timedInput->firstBuffer && !deadline.hasExpired())
            QThread::usleep(200);
        if (!recording.timedInput->firstBuffer) {
            discard(runTask(recording.recorder->stopRecording()));
            state.SkipWithError("no buffer was captured within 2 s of the start");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(recording.timedInput->firstBufferAt - started).count());
        discard(runTask(recording.recorder->stopRecording()));
        runFor(std::chrono::milliseconds(50));
    }
}
BENCHMARK(BM_StartToFirstCapturedBuffer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The stop ends the capture, encodes what is still buffered and writes the file's index.
static void BM_StopAfterRecording(benchmark::State& state)
{
    if (!BenchmarkMicrophone::readyFor(state))
        return;
    Setup& recording = setup();
    const auto seconds = std::chrono::seconds(state.range(0));
    for (auto _ : state) {
        const auto microphone = recording.speak();
        runTask(recording.recorder->startRecording());
        const double processCpuBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        runFor(seconds);
        const double processCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processCpuBefore;
        const double captureCpu = recording.timedInput->captureThreadCpu;

        const Clock::time_point stopping = Clock::now();
        const std::optional<QUrl> file = runTask(recording.recorder->stopRecording());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - stopping).count());

        state.counters["process_cpu_ms_per_s"] = processCpu * 1000 / double(seconds.count());
        state.counters["capture_thread_cpu_ms_per_s"] = captureCpu * 1000 / double(seconds.count());
        state.counters["file_kB"] = file ? double(QFile(file->toLocalFile()).size()) / 1000 : 0;
        discard(file);
    }
}
BENCHMARK(BM_StopAfterRecording)->Arg(10)->Arg(60)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
