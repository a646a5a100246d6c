#include "Gate.h"
#include "platform/BackgroundThreads.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

// A program whose end a test watches from outside: it runs the scenario its argument names, ends as
// the program does, and tells by its exit status (and on standard error) what went wrong.
namespace {

using namespace std::chrono_literals;

int fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

// The end waits for the work under way, not for a thread that waits away; that thread, once its wait
// is over, never comes back into the program; nothing starts after the end.
int threads()
{
    // Outlive main(), as the threads that stay behind refer to them.
    static Gate server;
    static std::atomic<bool> cameBack = false;
    static std::atomic<bool> worked = false;
    static std::atomic<bool> ranAfterTheEnd = false;
    BackgroundThreads::start([] {
        BackgroundThreads::away([] { server.pass(); });
        cameBack = true;
    });
    BackgroundThreads::start([] {
        std::this_thread::sleep_for(200ms);
        worked = true;
    });
    const auto before = std::chrono::steady_clock::now();
    if (!BackgroundThreads::end(10s))
        return fail("the end gave up on the work under way");
    if (!worked)
        return fail("the end did not wait for the work under way");
    if (std::chrono::steady_clock::now() - before > 5s)
        return fail("the end waited for the thread that waits away");
    server.open();
    BackgroundThreads::start([] { ranAfterTheEnd = true; });
    std::this_thread::sleep_for(300ms);
    if (cameBack)
        return fail("a thread came back from its wait after the end");
    if (ranAfterTheEnd)
        return fail("a thread started after the end");
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "threads") == 0)
        return threads();
    return fail("no such scenario");
}
