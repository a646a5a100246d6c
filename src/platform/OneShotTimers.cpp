#include "platform/OneShotTimers.h"

#include <coroutine>
#include <memory>

namespace {

// Suspends until a timer of its own runs out. The timer and its context belong to the awaiter, that
// is to the awaiting coroutine's frame, so they go when the wait is over.
class Wait {
public:
    Wait(OneShotTimers& timers, std::chrono::milliseconds delay) : m_timers(timers), m_delay(delay) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        m_timer = m_timers.start(m_delay, *m_context, [awaiting] { awaiting.resume(); });
    }
    void await_resume() const noexcept {}

private:
    OneShotTimers& m_timers;
    std::chrono::milliseconds m_delay;
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    std::unique_ptr<OneShotTimers::Timer> m_timer;
};

} // namespace

QCoro::Task<> OneShotTimers::sleep(std::chrono::milliseconds delay)
{
    co_await Wait(*this, delay);
}
