#include "FakeOneShotTimers.h"

#include <algorithm>

namespace {

class FakeTimer final : public OneShotTimers::Timer {
public:
    explicit FakeTimer(std::shared_ptr<bool> cancelled) : m_cancelled(std::move(cancelled)) {}
    ~FakeTimer() override { *m_cancelled = true; }

private:
    std::shared_ptr<bool> m_cancelled;
};

} // namespace

std::unique_ptr<OneShotTimers::Timer> FakeOneShotTimers::start(std::chrono::milliseconds delay, QObject& context,
                                                               std::function<void()> action)
{
    return add({m_now + delay, 0, &context, std::move(action), nullptr});
}

std::unique_ptr<OneShotTimers::Timer> FakeOneShotTimers::startRepeating(std::chrono::milliseconds period,
                                                                        QObject& context, std::function<void()> action)
{
    return add({m_now + period, 0, &context, std::move(action), nullptr, period});
}

std::unique_ptr<OneShotTimers::Timer> FakeOneShotTimers::add(Entry entry)
{
    entry.order = m_order++;
    entry.cancelled = std::make_shared<bool>(false);
    auto timer = std::make_unique<FakeTimer>(entry.cancelled);
    m_entries.push_back(std::move(entry));
    ++m_started;
    return timer;
}

void FakeOneShotTimers::advance(std::chrono::milliseconds span)
{
    const std::chrono::milliseconds until = m_now + span;
    for (;;) {
        std::erase_if(m_entries, [](const Entry& entry) { return *entry.cancelled || !entry.context; });
        const auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == m_entries.end() || next->due + m_lateness > until)
            break;
        Entry entry = std::move(*next);
        m_entries.erase(next);
        m_now = std::max(m_now, entry.due + m_lateness);
        const std::function<void()> action = entry.action;
        if (entry.period.count() > 0) {
            // Due again a period after its time, or, when that has passed too, a period after now.
            entry.due += entry.period;
            if (entry.due < m_now)
                entry.due = m_now + entry.period;
            entry.order = m_order++;
            m_entries.push_back(std::move(entry));
        }
        action();
    }
    m_now = until;
}

int FakeOneShotTimers::pendingCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [](const Entry& entry) { return !*entry.cancelled && entry.context; }));
}
