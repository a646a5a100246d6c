#include "app/SondrelApp.h"

#include "platform/BackgroundThreads.h"
#include "platform/SystemLog.h"
#include "platform/linux/TerminationSignals.h"

#include <QApplication>
#include <QTimer>

#include <chrono>

namespace {

// How long the end waits for the work still under way on other threads: the store's last writes
// among it. Work that waits on a server is not waited for.
constexpr std::chrono::seconds endTimeout{5};

} // namespace

int SondrelApp::main(int argc, char* argv[])
{
    return main(argc, argv, {}, {});
}

int SondrelApp::main(int argc, char* argv[], const LinuxPlatform::Options& platformOptions,
                     const AppDelegate::Options& delegateOptions)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Sondrel"));
    QApplication::setApplicationName(QStringLiteral("Sondrel"));
    // A tray program: closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    // The text fields of the windows take the usual editing keys themselves (Ctrl+Z, Ctrl+Shift+Z,
    // Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+A): the program needs no menu bar for them, and has no key to quit.

    int status = 0;
    {
        LinuxPlatform platform(platformOptions);
        // A session that ends, a terminal that closes or a Ctrl+C quits as the menu's Quit does,
        // instead of ending the process on the spot; a second such signal ends it at once. The
        // signals reach the delegate through the event loop only, so never after the loop.
        AppDelegate* running = nullptr;
        const TerminationSignals endRequests([&running, &log = platform.platform().log](const QString& name) {
            log.write(QStringLiteral("[Sondrel] ") + name + QStringLiteral(" received"));
            if (running)
                running->quit();
        });
        {
            AppDelegate delegate(platform.platform(), delegateOptions);
            running = &delegate;
            // The start-up work begins once launching has finished: when the event loop runs.
            QTimer::singleShot(0, &delegate, [&delegate] { delegate.applicationDidFinishLaunching(); });
            status = QApplication::exec();
            running = nullptr;
        }
        // Windows let go while the loop ran.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The work handed to other threads (the store's last writes among it) ends while the platform
        // it uses is still there; a thread that waits on a server that does not answer is left behind.
        if (!BackgroundThreads::end(endTimeout))
            platform.platform().log.write(QStringLiteral("[Sondrel] Quit while work was still under way"));
    }
    return status;
}
