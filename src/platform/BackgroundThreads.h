#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

// The threads that the program starts beside its main thread, and the program's end, which waits for
// them.
//
// A thread started here is at work from its start until its body returns, except while it waits:
// inside away() for something outside the program that may never answer (an audio server, the
// keyring, a file on a file system that hangs), and inside idle() for more work. end(), called once
// the program's objects are gone and before main() returns, waits up to a bound until no thread is
// at work, and joins those that have ended. A thread that comes back from a wait after the end never
// returns into the program, whose objects and statics may already be gone: it stays where it is,
// touching nothing, until the process ends.
//
// So a thread's owner can go away without waiting for it, whatever the thread waits on: the work it
// was still at when its owner went is done before the program ends, and a thread stuck in a server
// that does not answer never holds up the end.
class BackgroundThreads {
public:
    struct Entry;

    // A started thread, as seen by those who hand it work.
    class Thread {
    public:
        Thread() = default;
        explicit Thread(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}

        // Counts the thread at work again while it waits in idle(), so that the end waits for the work
        // just handed over even if the thread has not woken yet. Call it under the lock that the
        // thread's idle() waits with, once the work is where the thread will find it. Does nothing
        // when the thread is not in idle() (it is at work, waits away, or has ended), or the program
        // has ended.
        void handOver() const;

    private:
        std::shared_ptr<Entry> m_entry;
    };

    BackgroundThreads() = delete;

    // Runs `body` on a new thread, at work from now on. After the end nothing starts, and `body` is
    // destroyed on the calling thread.
    static Thread start(std::function<void()> body);

    // Runs `wait()` (a call that waits for something outside the program) without being at work
    // meanwhile, and returns what it returned. `wait` must touch nothing of the program's but its own
    // locals: the program may end while it waits. On a thread not started here, it only calls `wait`.
    template <typename Wait> static decltype(auto) away(Wait&& wait)
    {
        const Away aside;
        return std::forward<Wait>(wait)();
    }

    // Waits on `wake` with `lock` held until `ready()`, without being at work meanwhile: the thread
    // counts again once handOver() or its own wake-up finds `ready()`. On a thread not started here,
    // a plain wait.
    template <typename Ready>
    static void idle(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, Ready ready)
    {
        while (!ready()) {
            leave(true);
            wake.wait(lock);
            wakeLate(lock);
            if (!comeBack())
                stayAway(lock);
        }
    }

    // Where a thread takes up a job that was handed to it. Does nothing, except in the sanitizer build
    // with SONDREL_LATE_THREADS set to a seed: there every thread started here is held back at random
    // (up to 2 ms, and one time in ten up to 50 ms) as it starts, at each job and as it comes back from
    // each wait, as a busy machine would hold it, so that the tests meet the orders of events that a
    // late thread brings.
    static void runLate();

    // For tests: waits up to `timeout` until no thread is at work, and tells whether none is.
    static bool waitUntilIdle(std::chrono::milliseconds timeout);

    // The program's end: from now on no thread starts and none comes back from a wait. Waits up to
    // `timeout` until no thread is at work, joins the threads that have ended, and tells whether all
    // that were at work ended in time.
    static bool end(std::chrono::milliseconds timeout);

private:
    class Away {
    public:
        Away() { leave(); }
        ~Away()
        {
            runLate();
            if (!comeBack())
                stayForever();
        }
        Away(const Away&) = delete;
        Away& operator=(const Away&) = delete;
    };

    // runLate() without `lock` held.
    static void wakeLate(std::unique_lock<std::mutex>& lock);
    // The calling thread stops being at work; `idling` when it waits for work that handOver() brings.
    static void leave(bool idling = false);
    // The calling thread is at work again; false after the end, when it must not go on.
    static bool comeBack();
    [[noreturn]] static void stayAway(std::unique_lock<std::mutex>& lock);
    [[noreturn]] static void stayForever();
};
