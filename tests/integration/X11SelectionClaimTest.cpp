#include "platform/linux/X11SelectionClaim.h"

#include "ReadyDeadline.h"
#include "X11Probe.h"

#include <QCoreApplication>
#include <QTest>

#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

// A selection claimed on the test's X server, as the program claims its display.
namespace {

QByteArray testSelection(int round)
{
    return "_SONDREL_TEST_CLAIM_" + QByteArray::number(QCoreApplication::applicationPid()) + '_' +
           QByteArray::number(round);
}

// Launches at the same moment (a double click on a launcher): claims on connections of their own,
// each in a thread of its own, start together, round after round. One takes the selection each time,
// and every other one finds ready what the holder readies while the others wait.
TEST(X11SelectionClaimTest, OfClaimsAtTheSameMomentOneTakesTheSelection)
{
    constexpr int claimants = 6;
    constexpr int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const QByteArray selection = testSelection(round);
        std::vector<std::unique_ptr<X11SelectionClaim>> claims;
        claims.reserve(claimants);
        for (int i = 0; i < claimants; ++i) {
            claims.push_back(std::make_unique<X11SelectionClaim>());
            ASSERT_TRUE(claims.back()->hasDisplay());
        }
        std::latch start(claimants);
        std::atomic<bool> readied = false;
        std::atomic<int> taken = 0;
        std::atomic<int> foundUnready = 0;
        std::vector<std::thread> threads;
        threads.reserve(claimants);
        for (int i = 0; i < claimants; ++i) {
            threads.emplace_back([&, claim = claims[std::size_t(i)].get()] {
                start.arrive_and_wait();
                const bool took = claim->take(selection, [&] {
                    // Slow, so that a look from another client while it runs could not be missed.
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    readied = true;
                });
                if (took)
                    ++taken;
                else if (!readied)
                    ++foundUnready;
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(taken, 1);
        EXPECT_EQ(foundUnready, 0) << "a claim found the selection taken before its holder was ready";
        int holders = 0;
        for (const auto& claim : claims)
            holders += claim->isHeld() ? 1 : 0;
        EXPECT_EQ(holders, 1);
    }
}

// No claim outlives its holder's connection, so an ended process leaves none behind.
TEST(X11SelectionClaimTest, TheSelectionGoesWithItsHolder)
{
    const QByteArray selection = testSelection(-1);
    auto holder = std::make_unique<X11SelectionClaim>();
    ASSERT_TRUE(holder->take(selection));
    EXPECT_TRUE(holder->take(selection)) << "a holder takes again what it holds";
    EXPECT_NE(x11probe::selectionOwner(selection.constData()), 0UL);
    X11SelectionClaim later;
    EXPECT_FALSE(later.take(selection));

    holder.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11probe::selectionOwner(selection.constData()) == 0; }, readyDeadlineMs))
        << "the server kept the selection of a closed connection";
    X11SelectionClaim next;
    EXPECT_TRUE(next.take(selection));
    EXPECT_TRUE(next.isHeld());
}

} // namespace
