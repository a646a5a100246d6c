#include "AfterTheTests.h"
#include "FakeSecretStore.h"
#include "NoLog.h"
#include "ProcessUsage.h"
#include "core/AppState.h"
#include "core/KeychainService.h"
#include "platform/QtOneShotTimers.h"
#include "platform/linux/QSettingsUserDefaults.h"
#include "platform/linux/SystemClock.h"
#include "ui/overlay/RecordingOverlayModel.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

Q_IMPORT_QML_PLUGIN(SondrelPlugin)

// What the recording overlay costs the process, drawn by the software renderer in a real window of
// the test X server: CPU time per second while it shows the bars (with a level every 21 ms, as a
// 48 kHz microphone gives one), while it shows the dots and spinner, and once the dictation is over
// and the window hidden. Each phase is measured in several runs; the median is the figure. Needs
// DISPLAY. With SONDREL_X_SERVER_PID naming the X server's process, its CPU time per second is
// reported too; `--default-renderer` draws with the renderer Qt picks (OpenGL where the server
// offers it) instead of the software one.
namespace {

struct Phase {
    const char* name;
    std::function<void()> enter;
    int runs;
    int runMs;
};

// Runs each phase's runs one after the other inside the event loop and prints their figures.
class Measurement {
public:
    explicit Measurement(std::vector<Phase> phases) : m_phases(std::move(phases)) {}

    void start()
    {
        QTimer::singleShot(0, [this] { enterPhase(0); });
    }

private:
    static constexpr int settleMs = 1000;

    void enterPhase(size_t index)
    {
        if (index == m_phases.size()) {
            QCoreApplication::quit();
            return;
        }
        m_phases[index].enter();
        m_cpuPerSecond.clear();
        m_serverCpuPerSecond.clear();
        m_switchesPerSecond.clear();
        // Start-up, the look transition and the first frames are not part of a phase's figure.
        QTimer::singleShot(settleMs, [this, index] { measure(index); });
    }

    void measure(size_t index)
    {
        const Phase& phase = m_phases[index];
        const double cpuAtStart = cpuSeconds();
        const double serverCpuAtStart = serverCpuSeconds();
        const long switchesAtStart = contextSwitches();
        QTimer::singleShot(phase.runMs, [this, index, cpuAtStart, serverCpuAtStart, switchesAtStart] {
            const Phase& phase = m_phases[index];
            const double seconds = phase.runMs / 1000.0;
            m_cpuPerSecond.push_back((cpuSeconds() - cpuAtStart) * 1000 / seconds);
            if (serverCpuAtStart >= 0)
                m_serverCpuPerSecond.push_back((serverCpuSeconds() - serverCpuAtStart) * 1000 / seconds);
            m_switchesPerSecond.push_back(double(contextSwitches() - switchesAtStart) / seconds);
            if (int(m_cpuPerSecond.size()) < phase.runs) {
                measure(index);
                return;
            }
            report(phase);
            enterPhase(index + 1);
        });
    }

    void report(const Phase& phase)
    {
        std::vector<double> sorted = m_cpuPerSecond;
        std::sort(sorted.begin(), sorted.end());
        std::vector<double> switches = m_switchesPerSecond;
        std::sort(switches.begin(), switches.end());
        std::printf("%-38s CPU %7.2f ms/s (median of %d runs of %d s; runs:", phase.name, sorted[sorted.size() / 2],
                    phase.runs, phase.runMs / 1000);
        for (const double run : m_cpuPerSecond)
            std::printf(" %.2f", run);
        std::printf("), context switches %.0f/s", switches[switches.size() / 2]);
        if (!m_serverCpuPerSecond.empty()) {
            std::vector<double> server = m_serverCpuPerSecond;
            std::sort(server.begin(), server.end());
            std::printf("; X server CPU %.2f ms/s (runs:", server[server.size() / 2]);
            for (const double run : m_serverCpuPerSecond)
                std::printf(" %.2f", run);
            std::printf(")");
        }
        std::printf("\n");
        std::fflush(stdout);
    }

    static double serverCpuSeconds()
    {
        static const qint64 server = qEnvironmentVariableIntValue("SONDREL_X_SERVER_PID");
        return server > 0 ? cpuSecondsOf(server) : -1;
    }

    std::vector<Phase> m_phases;
    std::vector<double> m_cpuPerSecond;
    std::vector<double> m_serverCpuPerSecond;
    std::vector<double> m_switchesPerSecond;
};

int measureTheOverlay()
{
    QTemporaryDir dir;
    QSettingsUserDefaults defaults(dir.filePath(QStringLiteral("Sondrel.json")));
    FakeSecretStore secrets;
    NoLog log;
    KeychainService keychain(secrets, log);
    SystemClock clock;
    AppState appState(defaults, keychain, clock, log);
    QtOneShotTimers timers;
    RecordingOverlayModel model(appState, timers);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Sondrel/overlay/RecordingOverlayView.qml")));
    std::unique_ptr<QObject> view(component.isError() ? nullptr
                                                      : component.createWithInitialProperties(
                                                            {{QStringLiteral("model"), QVariant::fromValue(&model)}}));
    auto* root = qobject_cast<QQuickItem*>(view.get());
    if (!root) {
        std::fprintf(stderr, "cannot make the overlay: %s\n", qPrintable(component.errorString()));
        return 1;
    }

    // The window as the shell hosts the overlay: frameless, on top, transparent, never focused.
    QQuickWindow window;
    window.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                    Qt::WindowTransparentForInput);
    window.setColor(Qt::transparent);
    window.resize(200, 50);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.setPosition(area.center().x() - 100, area.bottom() - 80 - 50);
    }
    root->setParentItem(window.contentItem());

    // A level every 21 ms while recording, moving like speech between quiet and loud.
    QRandomGenerator levels(12);
    QTimer microphone;
    microphone.setInterval(21);
    QObject::connect(&microphone, &QTimer::timeout, [&] {
        const double syllable = std::abs(std::sin(double(levels.bounded(1000)) / 100));
        appState.setAudioLevel(float(0.2 + 0.7 * syllable));
    });

    Measurement measurement({
        {"idle, overlay never shown", [] {}, 3, 2000},
        {"recording (bars, a level every 21 ms)",
         [&] {
             appState.setIsRecording(true);
             window.show();
             microphone.start();
         },
         5, 3000},
        {"processing (dots and spinner)",
         [&] {
             microphone.stop();
             appState.setAudioLevel(0);
             appState.setIsRecording(false);
             appState.setIsProcessing(true);
         },
         5, 3000},
        {"idle, overlay built and hidden",
         [&] {
             appState.setIsProcessing(false);
             window.hide();
         },
         3, 5000},
    });
    QObject::connect(&window, &QQuickWindow::sceneGraphInitialized, &window, [&window] {
        const QSGRendererInterface* renderer = window.rendererInterface();
        const auto api = renderer ? renderer->graphicsApi() : QSGRendererInterface::Unknown;
        std::printf("renderer: %s\n", api == QSGRendererInterface::Software ? "software"
                                      : api == QSGRendererInterface::OpenGL ? "OpenGL"
                                                                            : "other");
        std::fflush(stdout);
    });
    measurement.start();
    const int result = QGuiApplication::exec();
    std::printf("overlay timer running at the end: %s\n", model.isTicking() ? "yes" : "no");
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool defaultRenderer = std::any_of(
        argv + 1, argv + argc, [](const char* argument) { return std::strcmp(argument, "--default-renderer") == 0; });
    if (!defaultRenderer)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickWindow::setDefaultAlphaBuffer(true);
    QGuiApplication app(argc, argv);
    if (QGuiApplication::platformName() != u"xcb") {
        std::fprintf(stderr, "needs an X server (is DISPLAY set?)\n");
        return 1;
    }
    // The overlay, its window and its model are gone before the end waits for what they left on other
    // threads.
    return afterTheRun(measureTheOverlay(), "the measurement");
}
