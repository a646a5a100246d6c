#include "platform/linux/DesktopEntryIndex.h"
#include "platform/linux/X11Workspace.h"

#include <QFile>
#include <QTemporaryDir>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <vector>

// The Scenes page reads the running applications each time it appears and on every "Add App", on
// the main thread: one pass over the window manager's client list, with a desktop-entry lookup for
// each window. Needs DISPLAY and a window manager.
namespace {

// `count` desktop entries, a StartupWMClass for every other one.
void writeEntries(const QTemporaryDir& folder, int count)
{
    for (int i = 0; i < count; ++i) {
        QFile file(folder.filePath(QStringLiteral("org.example.App%1.desktop").arg(i)));
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("[Desktop Entry]\nType=Application\nName=App " + QByteArray::number(i) +
                   "\nName[de]=Programm\nExec=app\nIcon=app-" + QByteArray::number(i) + "\n" +
                   (i % 2 ? "StartupWMClass=BenchClass" + QByteArray::number(i) + "\n" : QByteArray()));
    }
}

} // namespace

static void BM_RunningApplications(benchmark::State& state)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("no X display");
        return;
    }
    QTemporaryDir entries;
    writeEntries(entries, 300);
    std::vector<Window> windows;
    for (int i = 0; i < state.range(0); ++i) {
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 50, 50, 0, 0, 0);
        const QByteArray className = "BenchClass" + QByteArray::number(i);
        XClassHint hint{const_cast<char*>("bench"), const_cast<char*>(className.constData())};
        XSetClassHint(display, window, &hint);
        XMapWindow(display, window);
        windows.push_back(window);
    }
    XSync(display, False);
    X11Workspace workspace({entries.path()});
    // Let the window manager take the windows in, and read the entries once.
    for (int tries = 0; tries < 100 && workspace.runningApplications().size() < qsizetype(windows.size()); ++tries)
        XSync(display, False);
    for (auto _ : state)
        benchmark::DoNotOptimize(workspace.runningApplications());
    state.counters["windows"] = double(windows.size());
    for (const Window window : windows)
        XDestroyWindow(display, window);
    XCloseDisplay(display);
}
BENCHMARK(BM_RunningApplications)->Arg(5)->Arg(30)->Unit(benchmark::kMicrosecond);

// The first lookup reads every entry of the folders; later ones only look at the folders' times.
static void BM_DesktopEntryIndexFirstRead(benchmark::State& state)
{
    QTemporaryDir entries;
    writeEntries(entries, int(state.range(0)));
    for (auto _ : state) {
        DesktopEntryIndex index({entries.path()});
        benchmark::DoNotOptimize(index.application(QStringLiteral("org.example.App1")));
    }
}
BENCHMARK(BM_DesktopEntryIndexFirstRead)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
