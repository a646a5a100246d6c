#include "app/RecordingOverlayWindow.h"
#include "platform/linux/X11DesktopDisplay.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

// The recording overlay's window, with an empty view, on the display it is started on: for the tests
// of where it goes on a desktop that Qt scales. Each line "show <tag>" on standard input places and
// shows it and reports "shown <tag> <screen> <x> <y> <window id>": the screen Qt puts it on, its place
// in Qt's coordinates and its X window. "hide" hides it. It reports "ready" once it runs, and ends
// when its standard input closes.
namespace {

void report(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    X11DesktopDisplay display;
    RecordingOverlayWindow overlay([] { return RootView(); }, display);

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, count);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QList<QByteArray> words = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (words.value(0) == "show") {
                overlay.show();
                const QQuickWindow* window = overlay.window();
                report("shown " + words.value(1) + ' ' + window->screen()->name().toUtf8() + ' ' +
                       QByteArray::number(window->x()) + ' ' + QByteArray::number(window->y()) + ' ' +
                       QByteArray::number(quint64(window->winId())));
            } else if (words.value(0) == "hide") {
                overlay.hide();
            }
        }
    });
    report("ready");
    return QGuiApplication::exec();
}
