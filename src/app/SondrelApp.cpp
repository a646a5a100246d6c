#include "app/SondrelApp.h"

#include "app/AppDelegate.h"
#include "app/LinuxPlatform.h"
#include "services/storage/HistoryManager.h"

#include <QApplication>
#include <QTimer>

#include <chrono>

int SondrelApp::main(int argc, char* argv[])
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
        LinuxPlatform platform;
        AppDelegate delegate(platform.platform());
        // The start-up work begins once launching has finished: when the event loop runs.
        QTimer::singleShot(0, &delegate, [&delegate] { delegate.applicationDidFinishLaunching(); });
        status = QApplication::exec();
    }
    // Windows let go while the loop ran, then the store's last writes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    HistoryManager::waitForClosedStores(std::chrono::seconds(5));
    return status;
}
