#include "EventLoopStallWatch.h"

#include "ReadyDeadline.h"

#include <QTest>

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The main thread busy outside its event loop for longer than any stall the tests tolerate.
constexpr std::chrono::milliseconds blocked = 2 * EventLoopStallWatch::toleratedStall;

void blockTheLoop()
{
    std::this_thread::sleep_for(blocked);
}

bool waitForAFiring(const EventLoopStallWatch& watch)
{
    return QTest::qWaitFor([&] { return watch.ticks() > 0; }, readyDeadlineMs);
}

} // namespace

// A loop that did not turn is noted as a stall; the same time spent before a restart is not, so that
// a benchmark's own time between two measurements is never counted in the second.
TEST(EventLoopStallWatchTest, NotesABlockedLoopButNotOneBlockedBeforeARestart)
{
    EventLoopStallWatch watch(1ms);
    blockTheLoop();
    ASSERT_TRUE(waitForAFiring(watch));
    EXPECT_GE(watch.longestStall(), blocked - 1ms) << watch.longestStall().count() << " µs";

    blockTheLoop();
    watch.restart();
    EXPECT_EQ(watch.ticks(), 0);
    ASSERT_TRUE(waitForAFiring(watch));
    EXPECT_LT(watch.longestStall(), EventLoopStallWatch::toleratedStall) << watch.longestStall().count() << " µs";
}
