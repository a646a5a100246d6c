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
    auto cancelled = std::make_shared<bool>(false);
    m_entries.push_back({m_now + delay, m_started++, &context, std::move(action), cancelled});
    return std::make_unique<FakeTimer>(cancelled);
}

void FakeOneShotTimers::advance(std::chrono::milliseconds span)
{
    const std::chrono::milliseconds until = m_now + span;
    for (;;) {
        std::erase_if(m_entries, [](const Entry& entry) { return *entry.cancelled || !entry.context; });
        const auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == m_entries.end() || next->due > until)
            break;
        const Entry entry = std::move(*next);
        m_entries.erase(next);
        m_now = entry.due;
        entry.action();
    }
    m_now = until;
}

int FakeOneShotTimers::pendingCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [](const Entry& entry) { return !*entry.cancelled && entry.context; }));
}
