#include "AfterTheTests.h"
#include "BenchmarkFigures.h"
#include "EventLoopWait.h"
#include "FakeDeepgramServer.h"
#include "FakeOpenRouterServer.h"
#include "MicrophoneFeeder.h"
#include "PrivateAudioServer.h"
#include "ReadyDeadline.h"
#include "ScreenPixels.h"
#include "TrayHost.h"
#include "X11Peer.h"
#include "X11Probe.h"
#include "app/AppDelegate.h"
#include "app/LinuxPlatform.h"
#include "core/AudioRecorder.h"
#include "core/KeychainService.h"
#include "platform/linux/QSettingsUserDefaults.h"
#include "services/storage/HistoryManager.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

// clang-format off
#include "X11TestKeyboard.h"
#include <X11/keysym.h>
// clang-format on

Q_IMPORT_QML_PLUGIN(SondrelPlugin)

// The shell's figures on a desktop with trayer as its tray (needs DISPLAY with a window manager, a
// session bus with a Secret Service, and the sondrel program of the same build):
// - the program's start-up until its icon shows in the tray, its resident memory once idle, and its
//   CPU time over ten idle seconds, for the real program in a process of its own;
// - in this process, the delegate over the real platform with an audio server whose microphone
//   speaks and the two services as loopback fakes that answer at once: the time from the hotkey
//   going down until the recording runs on the main thread, and from its release until the text
//   is in another program's field, less the paste's own wait (50 ms) and the two services' exchanges.
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr int runs = 7;
// The paste waits 50 ms after it wrote the clipboard and then presses the paste key; the text
// arrives with the key going down, before the 10 ms hold that follows.
constexpr double pasteWaitsMs = 50;

void pause(int ms)
{
    static_cast<void>(waitUntil([] { return false; }, ms));
}

std::optional<QRect> trayPanel()
{
    for (const x11probe::ManagedWindow& window : x11probe::managedWindows()) {
        if (window.className.contains(QStringLiteral("trayer"), Qt::CaseInsensitive))
            return window.geometry;
    }
    return std::nullopt;
}

// The lines of the log with the time each was written, for the breakdown of a dictation's time.
class TimedLog final : public SystemLog {
public:
    void write(const QString& line) override { lines.append({SteadyClock::now(), line}); }

    // When the latest line starting with `prefix` was written.
    std::optional<SteadyClock::time_point> latest(const QString& prefix) const
    {
        for (auto entry = lines.crbegin(); entry != lines.crend(); ++entry) {
            if (entry->second.startsWith(prefix))
                return entry->first;
        }
        return std::nullopt;
    }

    QList<std::pair<SteadyClock::time_point, QString>> lines;
};

// The platform with the timed log in place of the system's.
Platform withLog(const Platform& p, SystemLog& log)
{
    return {.log = log,
            .defaults = p.defaults,
            .clock = p.clock,
            .keychain = p.keychain,
            .onboarding = p.onboarding,
            .standardOutput = p.standardOutput,
            .audioInput = p.audioInput,
            .fileWriter = p.fileWriter,
            .microphone = p.microphone,
            .pasteboard = p.pasteboard,
            .keys = p.keys,
            .accessibility = p.accessibility,
            .workspace = p.workspace,
            .keyMonitor = p.keyMonitor,
            .mouseMonitor = p.mouseMonitor,
            .accessibilityTrust = p.accessibilityTrust,
            .alerts = p.alerts,
            .sounds = p.sounds,
            .urls = p.urls,
            .tray = p.tray,
            .timers = p.timers,
            .filePanels = p.filePanels,
            .instance = p.instance,
            .display = p.display};
}

// From /proc/<pid>: resident memory in KiB, and CPU time (user and system) in clock ticks.
long residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// The CPU time of all the process's threads in nanoseconds, from the scheduler's own accounts.
qint64 cpuNanoseconds(qint64 pid)
{
    qint64 total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly))
            total += schedstat.readAll().split(' ').first().toLongLong();
    }
    return total;
}

void measureTheProgram()
{
    // The idle figures of the first five starts, as one start alone may catch the machine busy.
    constexpr int idleRuns = 5;
    std::vector<double> startUps;
    std::vector<double> residentMiB;
    std::vector<double> idleCpuMs;
    std::vector<double> cpuBeforeMs;
    // The icon turns green once the program finds a microphone, so the program gets an audio server
    // with one, as on a desktop.
    PrivateAudioServer audioServer{PrivateAudioServer::PipeSource{48000, 2}};
    if (!audioServer.isRunning()) {
        std::fprintf(stderr, "the audio server did not start\n");
        return;
    }
    for (int run = 0; run < runs; ++run) {
        TrayHost tray;
        if (!tray.isRunning() || !waitUntil([] { return trayPanel().has_value(); }, readyDeadlineMs)) {
            std::fprintf(stderr, "trayer did not start\n");
            return;
        }
        QTemporaryDir home;
        QSettingsUserDefaults(QDir(home.filePath("config/Sondrel")).filePath("Sondrel.json"))
            .setBool(QStringLiteral("hasCompletedOnboarding"), true);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath("config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath("data"));
        environment.insert(QStringLiteral("PULSE_SERVER"), QString::fromUtf8(audioServer.address()));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.setStandardErrorFile(QProcess::nullDevice());
        const SteadyClock::time_point started = SteadyClock::now();
        program.start(QStringLiteral(SONDREL_PROGRAM), {});
        const bool shown = waitUntil(
            [&] {
                const std::optional<QRect> now = trayPanel();
                return now && now->width() >= 16 && pixelsLike(screenPicture(*now), QColor(52, 199, 89)) > 10;
            },
            20000);
        if (!shown) {
            std::fprintf(stderr, "the icon never showed in green (does the program find the microphone?)\n");
            return;
        }
        startUps.push_back(milliseconds(SteadyClock::now() - started));
        if (run < idleRuns) {
            pause(3000);
            residentMiB.push_back(double(residentKiB(program.processId())) / 1024.0);
            const qint64 before = cpuNanoseconds(program.processId());
            cpuBeforeMs.push_back(double(before) / 1e6);
            pause(10000);
            idleCpuMs.push_back(double(cpuNanoseconds(program.processId()) - before) / 1e6);
        }
        program.terminate();
        program.waitForFinished(5000);
    }
    std::printf("start-up until the tray icon shows: median %.1f ms (first %.1f ms) over %d runs\n", median(startUps),
                startUps.front(), runs);
    const auto range = [](const std::vector<double>& values) {
        return std::pair(*std::min_element(values.begin(), values.end()),
                         *std::max_element(values.begin(), values.end()));
    };
    const auto [leastResident, mostResident] = range(residentMiB);
    std::printf("resident memory when idle: median %.1f MiB (%.1f-%.1f) over %d starts\n", median(residentMiB),
                leastResident, mostResident, idleRuns);
    const auto [leastIdle, mostIdle] = range(idleCpuMs);
    std::printf("CPU time over 10 idle seconds: median %.2f ms (%.2f-%.2f) over %d starts (%.1f ms used before, by "
                "the start)\n",
                median(idleCpuMs), leastIdle, mostIdle, idleRuns, median(cpuBeforeMs));
}

void measureDictations()
{
    TrayHost tray;
    PrivateAudioServer audioServer{PrivateAudioServer::PipeSource{48000, 2}};
    if (!tray.isRunning() || !audioServer.isRunning()) {
        std::fprintf(stderr, "trayer or the audio server did not start\n");
        return;
    }
    const MicrophoneFeeder::Pipe pipe{audioServer.pipePath(), 48000, 2};
    MicrophoneFeeder microphone(pipe, MicrophoneFeeder::speech(pipe, QStringLiteral("Hello from Sondrel.")) +
                                          MicrophoneFeeder::silence(pipe, 300));
    FakeDeepgramServer speech;
    speech.setReply(FakeDeepgramServer::transcriptReply(QStringLiteral("hello from sondrel")));
    FakeOpenRouterServer llm;
    QTemporaryDir folder;
    LinuxPlatform platform({.settingsFile = folder.filePath("Sondrel.json"), .audioServer = audioServer.address()});
    platform.platform().defaults.setBool(QStringLiteral("hasCompletedOnboarding"), true);
    KeychainService::shared().setDeepgramAPIKey(QStringLiteral("dg-figures"));
    KeychainService::shared().setOpenRouterAPIKey(QStringLiteral("or-figures"));
    std::vector<double> downToRecording;
    std::vector<double> upToPasted;
    std::vector<double> upToFile;
    // From the release: the request to the speech service, its answer, the rewrite's answer, and the
    // paste's start.
    std::vector<double> upToSpeechRequest;
    std::vector<double> upToSpeechAnswer;
    std::vector<double> upToRewrite;
    std::vector<double> upToPaste;
    // What is left when the two services' exchanges (from the request sent to the answer read) and
    // the paste's waits are taken out.
    std::vector<double> local;
    TimedLog log;
    {
        AppDelegate delegate(withLog(platform.platform(), log), {.deepgramBaseURL = speech.baseURL(),
                                                                 .openRouterBaseURL = llm.baseURL(),
                                                                 .databaseFolder = folder.filePath("data/Sondrel"),
                                                                 .keptRecordingsFolder = folder.filePath("kept")});
        delegate.applicationDidFinishLaunching();
        // The Email scene rewrites, so both services take part.
        delegate.appState().setCurrentScene(delegate.appState().scenes()[2]);
        delegate.appState().modifySettings([](AppSettings& settings) { settings.autoDetectScene = false; });
        X11Peer field({"field"});
        if (!field.waitForLine("ready", readyDeadlineMs)) {
            std::fprintf(stderr, "the field never got the focus\n");
            return;
        }
        SteadyClock::time_point recordingStarted;
        SteadyClock::time_point fileReady;
        QObject::connect(delegate.audioRecorder(), &AudioRecorder::isRecordingChanged,
                         [&](bool recording) { (recording ? recordingStarted : fileReady) = SteadyClock::now(); });
        TestKeyboard keyboard;
        pause(1000);
        // The field keeps every dictation, one after the other.
        QString fieldText;
        for (int run = 0; run < runs; ++run) {
            const QString text = QStringLiteral("Rewritten dictation number %1.").arg(run);
            llm.setReply(FakeOpenRouterServer::completionReply(text));
            fieldText += text;
            const SteadyClock::time_point down = SteadyClock::now();
            keyboard.press(XK_Control_R);
            if (!waitUntil([&] { return delegate.audioRecorder()->isRecording(); }, 5000)) {
                std::fprintf(stderr, "dictation %d did not record\n", run);
                return;
            }
            downToRecording.push_back(milliseconds(recordingStarted - down));
            pause(1200);
            const SteadyClock::time_point up = SteadyClock::now();
            keyboard.release(XK_Control_R);
            const auto arrived = [&] {
                const std::optional<QByteArray> line = field.lastLine("text");
                return line && QString::fromUtf8(QByteArray::fromPercentEncoding(*line)) == fieldText;
            };
            if (!waitUntil(arrived, 10000)) {
                std::fprintf(stderr, "dictation %d did not arrive\n", run);
                return;
            }
            upToPasted.push_back(milliseconds(SteadyClock::now() - up) - pasteWaitsMs);
            upToFile.push_back(milliseconds(fileReady - up));
            const auto since = [&](const char* prefix) {
                const std::optional<SteadyClock::time_point> at = log.latest(QString::fromUtf8(prefix));
                return at ? milliseconds(*at - up) : -1.0;
            };
            upToSpeechRequest.push_back(since("[STT] Audio file size"));
            upToSpeechAnswer.push_back(since("[STT] Response status"));
            upToRewrite.push_back(since("[Pipeline] LLM complete"));
            upToPaste.push_back(since("[Pipeline] Step 3: Inserting text"));
            const double services = (upToSpeechAnswer.back() - upToSpeechRequest.back()) +
                                    (upToRewrite.back() - since("[Pipeline] Step 2: Starting LLM processing"));
            local.push_back(upToPasted.back() - services);
            if (qEnvironmentVariableIsSet("SONDREL_FIGURES_TRACE")) {
                for (const auto& [at, line] : log.lines) {
                    if (at >= up)
                        std::fprintf(stderr, "TRACE %7.1f %s\n", milliseconds(at - up), qPrintable(line.left(90)));
                }
            }
            pause(800);
        }
    }
    KeychainService::shared().clearAll();
    HistoryManager::waitForClosedStores(std::chrono::seconds(5));
    std::printf("hotkey down until the recording runs (main thread): median %.1f ms over %d dictations\n",
                median(downToRecording), runs);
    std::printf("release until the text is in the field, less the paste's 50 ms wait: median %.1f ms "
                "(of which the recording's file: %.1f ms)\n",
                median(upToPasted), median(upToFile));
    std::printf("  less the two services' exchanges too (request sent to answer read; the loopback fakes answer at "
                "once): median %.1f ms\n",
                median(local));
    std::vector<double> speechExchanges;
    for (size_t i = 0; i < upToSpeechAnswer.size(); ++i)
        speechExchanges.push_back(upToSpeechAnswer[i] - upToSpeechRequest[i]);
    std::printf("  the speech exchange alone (request sent to answer read; the first on a new connection, the "
                "rest on a kept-open one): median %.1f ms (%.1f-%.1f)\n",
                median(speechExchanges), *std::min_element(speechExchanges.begin(), speechExchanges.end()),
                *std::max_element(speechExchanges.begin(), speechExchanges.end()));
    std::printf("  medians from the release: speech request sent %.1f ms, its answer %.1f ms, the rewrite's answer "
                "%.1f ms, the paste begins %.1f ms\n",
                median(upToSpeechRequest), median(upToSpeechAnswer), median(upToRewrite), median(upToPaste));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    measureTheProgram();
    measureDictations();
    return afterTheRun(0, "the measurements");
}
