#include "Gate.h"
#include "platform/BackgroundThreads.h"
#include "platform/linux/PulseSoundPlayer.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <poll.h>
#include <thread>
#include <unistd.h>

// A program whose end a test watches from outside: it runs the scenario its argument names, ends as
// the program does, and tells by its exit status (and on standard error) what went wrong.
namespace {

using namespace std::chrono_literals;

// As long as the program's own end waits for the work under way.
constexpr std::chrono::seconds endTimeout{5};

int fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

// Waits up to `timeout` for a line from the test on standard input, and tells whether one came.
bool awaitWord(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
        if (left.count() <= 0 || ::poll(&input, 1, int(left.count())) <= 0)
            return false;
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) != 1)
            return false;
        if (byte == '\n')
            return true;
    }
}

// Made at the start of main(), so destroyed once main() has returned and the statics made after it
// are gone: when armed, it says "after main" on standard output and keeps the process from exiting
// until the test's word, so that the test sees what the program's threads do after main().
class AfterMain {
public:
    AfterMain() = default;
    AfterMain(const AfterMain&) = delete;
    AfterMain& operator=(const AfterMain&) = delete;
    ~AfterMain()
    {
        if (!m_armed)
            return;
        std::fputs("after main\n", stdout);
        std::fflush(stdout);
        awaitWord(20s);
    }

    void arm() { m_armed = true; }

private:
    bool m_armed = false;
};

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
        BackgroundThreads::away(server.passage());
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

// A sound whose load is held (the test holds the file) while the player goes away and the program
// ends: the player's thread must neither hold up the end nor go on loading, decoding or playing once
// the load is let go after main() has returned.
int heldSound(const char* folder, const char* server, AfterMain& afterMain)
{
    auto player = std::make_unique<PulseSoundPlayer>(QString::fromLocal8Bit(folder), QByteArray(server));
    player->play(QStringLiteral("held"));
    if (!awaitWord(20s))
        return fail("the test never said to end");
    player.reset();
    if (!BackgroundThreads::end(endTimeout))
        return fail("the end gave up on the work under way");
    afterMain.arm();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    static AfterMain afterMain;
    const QCoreApplication app(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "threads") == 0)
        return threads();
    if (argc >= 4 && std::strcmp(argv[1], "held-sound") == 0)
        return heldSound(argv[2], argv[3], afterMain);
    return fail("no such scenario");
}
