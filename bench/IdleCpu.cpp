#include "AfterTheTests.h"
#include "NoLog.h"
#include "ProcessUsage.h"
#include "core/NotificationCenter.h"
#include "platform/linux/QSettingsUserDefaults.h"
#include "platform/linux/XInput2KeyEventMonitor.h"
#include "shell/HotkeyManager.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Measures what the hotkey monitor costs while nobody types: the process's CPU time and the number
// of times it woke up over ten idle seconds of listening. Needs DISPLAY.
int measureIdleListening()
{
    QTemporaryDir dir;
    QSettingsUserDefaults defaults(dir.filePath(QStringLiteral("Sondrel.json")));
    NoLog log;
    NotificationCenter notifications;
    XInput2KeyEventMonitor monitor;
    if (!monitor.hasListenAccess()) {
        std::fprintf(stderr, "no X server with XInput2 2.2 (is DISPLAY set?)\n");
        return 1;
    }
    HotkeyManager manager(defaults, log, notifications, monitor);
    manager.startListening();

    constexpr int idleMs = 10000;
    double cpuAtStart = 0;
    long wakeupsAtStart = 0;
    // Measured from inside the event loop, once start-up is behind.
    QTimer::singleShot(0, [&] {
        cpuAtStart = cpuSeconds();
        wakeupsAtStart = contextSwitches();
        QTimer::singleShot(idleMs, [&] {
            std::printf("idle listening for %d s: CPU time %.3f ms, context switches %ld\n", idleMs / 1000,
                        (cpuSeconds() - cpuAtStart) * 1000, contextSwitches() - wakeupsAtStart);
            QCoreApplication::quit();
        });
    });
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The monitor and the rest are gone before the end waits for what they left on other threads.
    return afterTheRun(measureIdleListening(), "the measurement");
}
