#include "platform/linux/SyntheticKeyEvents.h"

#include <bitset>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Key = std::pair<quint8, bool>;
constexpr quint8 alt = 64;
constexpr quint8 control = 37;
constexpr quint8 v = 55;
constexpr bool press = true;
constexpr bool release = false;

// Stands for the X11 key monitor: the raw events the server sent it wait until it catches up; those
// that are not our own echoes are heard and change the keys it counts as held.
class Monitor final : public SyntheticKeyEvents::Listener {
public:
    explicit Monitor(SyntheticKeyEvents& ownEvents) : m_ownEvents(ownEvents) { m_ownEvents.setListener(this); }
    ~Monitor() override { m_ownEvents.removeListener(this); }
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    void arrive(std::vector<Key> keys) { m_queued.insert(m_queued.end(), keys.begin(), keys.end()); }

    bool catchUp() override
    {
        if (busy)
            return false;
        for (const auto& [keycode, down] : std::exchange(m_queued, {})) {
            if (m_ownEvents.takeEcho(keycode, down))
                continue;
            heard.push_back({keycode, down});
            m_held.set(keycode, down);
        }
        return true;
    }
    bool userHolds(quint8 keycode) const override { return m_held.test(keycode); }

    std::vector<Key> heard;
    bool busy = false;

private:
    SyntheticKeyEvents& m_ownEvents;
    std::vector<Key> m_queued;
    std::bitset<256> m_held;
};

class SyntheticKeyEventsTest : public ::testing::Test {
protected:
    void send(const std::vector<Key>& keys)
    {
        for (const auto& [keycode, down] : keys)
            ownEvents.note(keycode, down);
    }

    SyntheticKeyEvents ownEvents;
    Monitor monitor{ownEvents};
};

} // namespace

TEST_F(SyntheticKeyEventsTest, OnlyOurOwnEventsAreDroppedAndTheUsersBetweenThemAreHeard)
{
    send({{alt, release}, {control, press}, {v, press}});
    // The user's Control and V go down between our events; only the oldest of our notes can match.
    monitor.arrive({{v, press}, {alt, release}, {control, press}, {control, press}, {v, press}});
    ownEvents.settle();
    EXPECT_EQ(monitor.heard, (std::vector<Key>{{v, press}, {control, press}}));
}

TEST_F(SyntheticKeyEventsTest, AnEventTheServerNeverEchoedDoesNotSwallowTheUsersNextOne)
{
    // The server makes no event for a modifier pressed while it is down.
    monitor.arrive({{alt, press}});
    send({{alt, press}});
    ownEvents.settle();
    monitor.arrive({{alt, release}, {alt, press}});
    monitor.catchUp();
    EXPECT_EQ(monitor.heard, (std::vector<Key>{{alt, press}, {alt, release}, {alt, press}}));
}

TEST_F(SyntheticKeyEventsTest, NotesWaitForAMonitorThatIsHandlingAnEvent)
{
    send({{v, press}});
    monitor.busy = true;
    ownEvents.settle();
    monitor.busy = false;
    monitor.arrive({{v, press}});
    monitor.catchUp();
    EXPECT_TRUE(monitor.heard.empty());
}

TEST_F(SyntheticKeyEventsTest, TheKeysHeldAreTheUsersAndAllOfThemWithoutAMonitor)
{
    monitor.arrive({{alt, press}, {control, press}});
    send({{alt, release}, {control, release}});
    monitor.arrive({{alt, release}, {control, release}});
    // The user lets go of Control while our release of it is in effect.
    monitor.arrive({{control, release}});
    ownEvents.settle();
    EXPECT_EQ(ownEvents.heldByUser({alt, control, v}), QList<quint8>({alt}));

    ownEvents.removeListener(&monitor);
    EXPECT_EQ(ownEvents.heldByUser({alt, control, v}), QList<quint8>({alt, control, v}));
}
