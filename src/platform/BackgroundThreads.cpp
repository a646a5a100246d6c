#include "platform/BackgroundThreads.h"

#include <thread>
#include <vector>

#ifdef SONDREL_LATE_THREADS_SWITCH
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#endif

struct BackgroundThreads::Entry {
    std::thread thread;
    // Whether the thread is at work; only under the state's lock.
    bool atWork = true;
    // Whether the thread waits in idle(), the only wait that a hand-over ends; only under the lock.
    bool idling = false;
    // Set as the thread's last act, so that joining it then waits for nothing but its exit.
    bool ended = false;
};

namespace {

using Entry = BackgroundThreads::Entry;

struct State {
    std::mutex lock;
    std::condition_variable changed;
    int atWork = 0;
    bool programEnded = false;
    std::vector<std::shared_ptr<Entry>> threads;

    // Takes the threads that have ended out of the list, to be joined without the lock.
    std::vector<std::shared_ptr<Entry>> takeEnded()
    {
        std::vector<std::shared_ptr<Entry>> ended;
        std::erase_if(threads, [&](const std::shared_ptr<Entry>& entry) {
            if (!entry->ended)
                return false;
            ended.push_back(entry);
            return true;
        });
        return ended;
    }
};

// Never destroyed: threads that stay away after the end still refer to it while the process exits.
State& state()
{
    static auto* const instance = new State;
    return *instance;
}

// The entry of the calling thread; none on threads not started here. Trivially destroyed.
thread_local Entry* t_self = nullptr;

void join(const std::vector<std::shared_ptr<Entry>>& ended)
{
    for (const std::shared_ptr<Entry>& entry : ended)
        entry->thread.join();
}

#ifdef SONDREL_LATE_THREADS_SWITCH

// The seed of the late threads, from SONDREL_LATE_THREADS (a number, or any other text, which is
// hashed); nothing when the variable is unset or empty.
const std::optional<std::uint64_t>& lateThreadsSeed()
{
    static const std::optional<std::uint64_t> seed = []() -> std::optional<std::uint64_t> {
        const char* text = std::getenv("SONDREL_LATE_THREADS");
        if (!text || *text == '\0')
            return std::nullopt;
        char* end = nullptr;
        const std::uint64_t number = std::strtoull(text, &end, 10);
        return *end == '\0' ? number : std::hash<std::string>{}(text);
    }();
    return seed;
}

// Each thread draws its delays from a sequence of its own, seeded by the run's seed and the order in
// which the threads first ran late, so that a run can be repeated as far as the scheduler lets it.
std::minstd_rand& lateThreadsDraws()
{
    static std::atomic<std::uint32_t> threadsSeen = 0;
    thread_local std::optional<std::minstd_rand> draws;
    if (!draws) {
        const std::uint64_t seed = *lateThreadsSeed();
        std::seed_seq sequence{std::uint32_t(seed), std::uint32_t(seed >> 32), threadsSeen++};
        draws.emplace(sequence);
    }
    return *draws;
}

#endif

} // namespace

void BackgroundThreads::runLate()
{
#ifdef SONDREL_LATE_THREADS_SWITCH
    if (!t_self || !lateThreadsSeed())
        return;
    // Mostly a little late, and now and then as late as a thread that a loaded machine lets wait for
    // its turn: it is the rare long delay that outlasts the rest of a test.
    std::minstd_rand& draws = lateThreadsDraws();
    const bool long_ = std::uniform_int_distribution<int>(1, 10)(draws) == 1;
    std::uniform_int_distribution<int> microseconds(0, long_ ? 50'000 : 2'000);
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds(draws)));
#endif
}

void BackgroundThreads::wakeLate([[maybe_unused]] std::unique_lock<std::mutex>& lock)
{
#ifdef SONDREL_LATE_THREADS_SWITCH
    if (!t_self || !lateThreadsSeed())
        return;
    lock.unlock();
    runLate();
    lock.lock();
#endif
}

void BackgroundThreads::Thread::handOver() const
{
    if (!m_entry)
        return;
    State& s = state();
    const std::lock_guard guard(s.lock);
    if (!m_entry->idling || s.programEnded)
        return;
    m_entry->idling = false;
    m_entry->atWork = true;
    ++s.atWork;
}

BackgroundThreads::Thread BackgroundThreads::start(std::function<void()> body)
{
    State& s = state();
    auto entry = std::make_shared<Entry>();
    std::vector<std::shared_ptr<Entry>> ended;
    {
        const std::lock_guard guard(s.lock);
        if (s.programEnded)
            return {};
        ended = s.takeEnded();
        // Started under the lock, so that nobody joins the thread before its handle is in place. The
        // thread holds its entry until it exits, also when it outlives the list after the end.
        entry->thread = std::thread([entry, body = std::move(body)]() mutable {
            t_self = entry.get();
            runLate();
            body();
            // What the body held goes before the thread stops being at work.
            body = nullptr;
            State& shared = state();
            const std::lock_guard ending(shared.lock);
            if (entry->atWork)
                --shared.atWork;
            entry->atWork = false;
            entry->ended = true;
            shared.changed.notify_all();
        });
        ++s.atWork;
        s.threads.push_back(entry);
    }
    join(ended);
    return Thread(std::move(entry));
}

void BackgroundThreads::leave(bool idling)
{
    if (!t_self)
        return;
    State& s = state();
    const std::lock_guard guard(s.lock);
    t_self->idling = idling;
    if (!t_self->atWork)
        return;
    t_self->atWork = false;
    if (--s.atWork == 0)
        s.changed.notify_all();
}

bool BackgroundThreads::comeBack()
{
    if (!t_self)
        return true;
    State& s = state();
    const std::lock_guard guard(s.lock);
    t_self->idling = false;
    if (t_self->atWork)
        return true;
    if (s.programEnded)
        return false;
    t_self->atWork = true;
    ++s.atWork;
    return true;
}

void BackgroundThreads::stayAway(std::unique_lock<std::mutex>& lock)
{
    // Others may still need the lock to let go of what the thread shared with them.
    lock.unlock();
    stayForever();
}

void BackgroundThreads::stayForever()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(24));
}

bool BackgroundThreads::waitUntilIdle(std::chrono::milliseconds timeout)
{
    State& s = state();
    std::unique_lock guard(s.lock);
    return s.changed.wait_for(guard, timeout, [&] { return s.atWork == 0; });
}

bool BackgroundThreads::end(std::chrono::milliseconds timeout)
{
    State& s = state();
    std::vector<std::shared_ptr<Entry>> ended;
    bool idle = false;
    {
        std::unique_lock guard(s.lock);
        s.programEnded = true;
        idle = s.changed.wait_for(guard, timeout, [&] { return s.atWork == 0; });
        ended = s.takeEnded();
        // The others wait away from work, or are still at it past the bound: the process's exit ends them.
        for (const std::shared_ptr<Entry>& entry : s.threads)
            entry->thread.detach();
        s.threads.clear();
    }
    join(ended);
    return idle;
}
