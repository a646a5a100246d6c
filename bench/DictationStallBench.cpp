#include "AppStateWithKeys.h"
#include "BenchmarkApplication.h"
#include "BenchmarkFigures.h"
#include "BenchmarkMicrophone.h"
#include "EventLoopStallWatch.h"
#include "EventLoopWait.h"
#include "FakeAccessibilityTrust.h"
#include "FakeAlertPresenter.h"
#include "FakeDeepgramServer.h"
#include "FakeKeyEventMonitor.h"
#include "FakeMicrophoneAccess.h"
#include "FakeOneShotTimers.h"
#include "FakeOpenRouterServer.h"
#include "FakeSoundPlayer.h"
#include "FakeStandardOutput.h"
#include "FakeTrayIcon.h"
#include "FakeUrlOpener.h"
#include "FakeUserDefaults.h"
#include "FakeWorkspace.h"
#include "NoLog.h"
#include "PipelineStandIns.h"
#include "RunTask.h"
#include "StoreInstallation.h"
#include "core/AudioRecorder.h"
#include "core/NotificationCenter.h"
#include "core/ProcessingPipeline.h"
#include "platform/linux/FfmpegAacFileWriter.h"
#include "platform/linux/LibsecretSecretStore.h"
#include "platform/linux/PulseAudioInput.h"
#include "shell/DictationController.h"
#include "shell/HotkeyManager.h"
#include "shell/PermissionController.h"
#include "shell/RecordingOverlay.h"
#include "shell/StatusIcon.h"

#include <QCoroTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

// What the user of the desktop feels of a dictation on the main thread, with the private audio
// server answering normally: how long from the hotkey's key event, as the monitor delivers it, until
// the main thread is free again and until the recording runs, and the longest time the main thread's event loop goes
// without turning while a recording starts and stops and the pipeline takes the file through the loopback services, the
// real key store and a real store file, per phase. The stall is noted by a 1 ms timer that records how late each firing
// comes against the time it was due.
namespace {

using SteadyClock = std::chrono::steady_clock;

// The recorder as the program wires it, over the benchmark's audio server.
struct Recording {
    Recording() : input(BenchmarkMicrophone::shared().address()), recorder(input, writer, microphone, output) {}

    PulseAudioInput input;
    FfmpegAacFileWriter writer;
    FakeMicrophoneAccess microphone;
    FakeStandardOutput output;
    AudioRecorder recorder;
};

// The desktop's Secret Service when the session offers one (the numbers are then those of a real
// keyring), else the in-memory stand-in; the keys are stored under a service of the benchmark's own.
class BenchmarkKeys {
public:
    explicit BenchmarkKeys(SystemLog& log)
        : m_libsecret(QStringLiteral("com.sondrel.bench.") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        for (SecretStore* candidate : {static_cast<SecretStore*>(&m_libsecret), static_cast<SecretStore*>(&m_fake)}) {
            if (candidate->write(QStringLiteral("deepgramAPIKey"), AppStateWithKeys::deepgramKey).ok &&
                candidate->write(QStringLiteral("openRouterAPIKey"), AppStateWithKeys::openRouterKey).ok) {
                m_store = candidate;
                break;
            }
        }
        m_keychain = std::make_unique<KeychainService>(*m_store, log);
    }
    ~BenchmarkKeys()
    {
        m_store->remove(QStringLiteral("deepgramAPIKey"));
        m_store->remove(QStringLiteral("openRouterAPIKey"));
    }

    bool isRealKeyring() const { return m_store == &m_libsecret; }
    KeychainService& keychain() { return *m_keychain; }

private:
    LibsecretSecretStore m_libsecret;
    FakeSecretStore m_fake;
    SecretStore* m_store = &m_fake;
    std::unique_ptr<KeychainService> m_keychain;
};

} // namespace

// The hotkey as the program wires it: the key events the desktop's monitor delivers go through the
// hotkey manager to the dictation controller, which checks the microphone, shows the state and starts
// the real recorder. Only the tray, the overlay, the sounds and the alerts are stand-ins.
struct HotkeyPath {
    explicit HotkeyPath(Recording& recording)
        : hotkeys(defaults, log, notifications, monitor), permissions({.appState = state.appState,
                                                                       .recorder = recording.recorder,
                                                                       .microphone = recording.microphone,
                                                                       .accessibility = accessibility,
                                                                       .alerts = alerts,
                                                                       .urls = urls,
                                                                       .statusIcon = statusIcon,
                                                                       .timers = timers,
                                                                       .log = log}),
          dictation({.appState = state.appState,
                     .startRecorder = [&recording] { return recording.recorder.startRecording(); },
                     .stopRecorder = [&recording] { return recording.recorder.stopRecording(); },
                     .process = [](QUrl audioURL, Scene) -> QCoro::Task<> {
                         QFile::remove(audioURL.toLocalFile());
                         co_return;
                     },
                     .permissions = permissions,
                     .workspace = workspace,
                     .sounds = sounds,
                     .alerts = alerts,
                     .statusIcon = statusIcon,
                     .overlay = overlay,
                     .log = log})
    {
        hotkeys.setOnKeyDown([this] { dictation.keyDown(); });
        hotkeys.setOnKeyUp([this] { dictation.keyUp(); });
        hotkeys.startListening();
    }

    // The default hotkey, Fn (Right Ctrl on this desktop), going down or up.
    void deliver(bool down)
    {
        monitor.deliver({KeyEvent::FlagsChanged, KeyEvent::functionKeyCode, down ? KeyEvent::functionFlag : 0});
    }

    struct NoOverlay final : RecordingOverlay {
        void show() override {}
        void hide() override {}
    };

    NoLog log;
    AppStateWithKeys state{log};
    FakeUserDefaults defaults;
    NotificationCenter notifications;
    FakeKeyEventMonitor monitor;
    FakeAccessibilityTrust accessibility;
    FakeAlertPresenter alerts;
    FakeUrlOpener urls;
    FakeTrayIcon tray;
    StatusIcon statusIcon{tray};
    FakeOneShotTimers timers;
    FakeWorkspace workspace;
    FakeSoundPlayer sounds;
    NoOverlay overlay;
    HotkeyManager hotkeys;
    PermissionController permissions;
    DictationController dictation;
};

// The hotkey's edge as the monitor delivers it on the main thread: the time until the delivery hands
// the thread back to its event loop, and until the recorder reports that it records.
static void BM_HotkeyDownToRecordingRunning(benchmark::State& state)
{
    if (!BenchmarkMicrophone::readyFor(state))
        return;
    Recording recording;
    HotkeyPath path(recording);
    SteadyClock::time_point started;
    QObject::connect(&recording.recorder, &AudioRecorder::isRecordingChanged, [&](bool recording) {
        if (recording)
            started = SteadyClock::now();
    });
    std::vector<double> returned;
    std::vector<double> running;
    for (auto _ : state) {
        const auto speaking = BenchmarkMicrophone::shared().speak();
        started = {};
        const SteadyClock::time_point down = SteadyClock::now();
        path.deliver(true);
        const SteadyClock::time_point handedBack = SteadyClock::now();
        if (!waitUntil([&] { return started != SteadyClock::time_point{}; }, 5000)) {
            state.SkipWithError("the recording did not start");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(started - down).count());
        returned.push_back(milliseconds(handedBack - down));
        running.push_back(milliseconds(started - down));
        path.deliver(false);
        if (!waitUntil([&] { return !recording.recorder.isRecording() && path.dictation.dictationsInFlight() == 0; },
                       5000)) {
            state.SkipWithError("the recording did not stop");
            break;
        }
        runTask(QCoro::sleepFor(std::chrono::milliseconds(50)));
    }
    if (running.empty())
        return;
    state.counters["returned_ms"] = median(returned);
    state.counters["recording_ms"] = median(running);
    state.counters["recordingMin_ms"] = *std::min_element(running.begin(), running.end());
    state.counters["recordingMax_ms"] = *std::max_element(running.begin(), running.end());
}
BENCHMARK(BM_HotkeyDownToRecordingRunning)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// One dictation of a second's speech, from the start of the recording to the end of the pipeline's
// run; the iteration's time is the longest stall of the main thread's event loop.
static void BM_LongestMainThreadStallPerDictation(benchmark::State& state)
{
    if (!BenchmarkMicrophone::readyFor(state))
        return;
    NoLog log;
    BenchmarkKeys keys(log);
    FakeUserDefaults defaults;
    FakeClock clock;
    AppState appState(defaults, keys.keychain(), clock, log);
    Recording recording;
    QObject::connect(&recording.recorder, &AudioRecorder::audioLevelChanged, &appState, &AppState::setAudioLevel);
    FakeDeepgramServer speech;
    speech.setReply(FakeDeepgramServer::transcriptReply(QStringLiteral("please send me the report by friday")));
    FakeOpenRouterServer llm;
    llm.setReply(FakeOpenRouterServer::completionReply(QStringLiteral("Please send me the report by Friday.")));
    PipelineStandIns standIns;
    QTemporaryDir folder;
    ProcessingPipeline pipeline(appState, {.keychain = keys.keychain(),
                                           .textInserter = standIns.inserter,
                                           .workspace = standIns.workspace,
                                           .log = log,
                                           .clock = clock,
                                           .alerts = standIns.alerts,
                                           .openStore =
                                               [&] {
                                                   return std::make_unique<HistoryManager>(
                                                       clock, log, folder.filePath(QStringLiteral("Sondrel")), "en_US");
                                               },
                                           .deepgramBaseURL = speech.baseURL(),
                                           .openRouterBaseURL = llm.baseURL(),
                                           .keptRecordingsFolder = folder.filePath(QStringLiteral("kept"))});
    const QList<Scene> scenes = Scene::defaultScenes();
    const Scene scene = *std::find_if(scenes.begin(), scenes.end(),
                                      [](const Scene& candidate) { return candidate.name == QStringLiteral("Email"); });

    // The longest stall of each phase; the second of recording, when the main thread has nothing to do
    // but publish levels, shows what the machine's own load costs.
    EventLoopStallWatch watch(std::chrono::milliseconds(1));
    std::vector<double> starting, recordingPhase, stopping, processing;
    const auto phaseEnded = [&watch](std::vector<double>& phase) {
        phase.push_back(std::chrono::duration<double, std::milli>(watch.longestStall()).count());
        watch.restart();
    };
    const auto dictate = [&]() -> QCoro::Task<> {
        watch.restart();
        co_await recording.recorder.startRecording();
        phaseEnded(starting);
        co_await QCoro::sleepFor(std::chrono::seconds(1));
        phaseEnded(recordingPhase);
        const std::optional<QUrl> file = co_await recording.recorder.stopRecording();
        phaseEnded(stopping);
        if (file)
            co_await pipeline.process(*file, scene);
        phaseEnded(processing);
    };
    // The first dictation also finds the store opening and the connections to the services new.
    {
        const auto speaking = BenchmarkMicrophone::shared().speak();
        runTask(dictate());
        for (std::vector<double>* phase : {&starting, &recordingPhase, &stopping, &processing})
            phase->clear();
    }

    for (auto _ : state) {
        const auto speaking = BenchmarkMicrophone::shared().speak();
        const qint64 before = appState.todayInputCount();
        runTask(dictate());
        if (appState.todayInputCount() != before + 1 || !standIns.alerts.alerts.isEmpty()) {
            state.SkipWithError("the dictation did not complete");
            break;
        }
        // The phases in which the dictation works on the main thread; the idle second of recording is
        // reported apart, as the machine's own noise.
        const double longest = std::max({starting.back(), stopping.back(), processing.back()});
        state.SetIterationTime(longest / 1000);
    }
    const auto most = [](const std::vector<double>& phase) {
        return *std::max_element(phase.begin(), phase.end());
    };
    for (const auto& [name, phase] : {std::pair{"start", &starting}, std::pair{"recording", &recordingPhase},
                                      std::pair{"stop", &stopping}, std::pair{"pipeline", &processing}}) {
        if (phase->empty())
            continue;
        state.counters[std::string(name) + "Stall_ms"] = median(*phase);
        state.counters[std::string(name) + "StallMax_ms"] = most(*phase);
    }
    state.counters["realKeyring"] = keys.isRealKeyring() ? 1 : 0;
}
BENCHMARK(BM_LongestMainThreadStallPerDictation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A settings page's short-lived store on a long-used installation: made, asked for the newest records,
// and dropped; the iteration's time is the longest stall of the main thread's event loop.
static void BM_LongestMainThreadStallPerShortLivedStore(benchmark::State& state)
{
    ensureApplication();
    Installation& installation = Installation::shared();
    const auto page = [&]() -> QCoro::Task<> {
        auto store =
            std::make_unique<HistoryManager>(installation.clock(), installation.log(), installation.folder(), "en_US");
        const QList<InputRecord> records = co_await store->getRecords(200);
        benchmark::DoNotOptimize(records.size());
        store.reset();
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    };
    EventLoopStallWatch watch(std::chrono::milliseconds(1));
    std::vector<double> stalls;
    for (auto _ : state) {
        watch.restart();
        runTask(page());
        const auto stall = watch.longestStall();
        state.SetIterationTime(std::chrono::duration<double>(stall).count());
        stalls.push_back(std::chrono::duration<double, std::milli>(stall).count());
    }
    state.counters["stall_ms"] = median(stalls);
}
BENCHMARK(BM_LongestMainThreadStallPerShortLivedStore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
