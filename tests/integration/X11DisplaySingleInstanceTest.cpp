#include "platform/linux/X11DisplaySingleInstance.h"

#include "ReadyDeadline.h"
#include "X11Probe.h"

#include <QDBusConnection>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// The program's claim on the test's display as each launch takes it, here by instances in the test's
// process, each with an X connection of its own, as processes of the program have.
namespace {

using Claim = SingleInstance::Claim;

constexpr int timeoutMs = readyDeadlineMs;

class X11DisplaySingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The claim of an instance of the test before this one goes with its connection.
        ASSERT_TRUE(QTest::qWaitFor([] { return !selectionOwner(); }, timeoutMs)) << "the display is claimed";
    }

    void TearDown() override
    {
        for (const QString& name : {QStringLiteral("first"), QStringLiteral("later")})
            QDBusConnection::disconnectFromBus(QStringLiteral("sondrel-instance-test-") + name);
    }

    static unsigned long selectionOwner()
    {
        return x11probe::selectionOwner(X11DisplaySingleInstance::selectionName().constData());
    }

    // A session bus connection of its own for each process the test stands for.
    static QDBusConnection sessionBus(const QString& name)
    {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                             QStringLiteral("sondrel-instance-test-") + name);
    }

    // Where there is no session bus.
    static QDBusConnection noBus() { return QDBusConnection(QStringLiteral("sondrel-instance-test-none")); }

    // A later launch is another process, whose main thread does not wait on this one's: here it
    // claims on a thread of its own while this one serves the instance's socket and bus object.
    static std::optional<Claim> launch(const QString& runtimeFolder, const QDBusConnection& bus)
    {
        std::future<Claim> claim =
            std::async(std::launch::async, [&] { return X11DisplaySingleInstance(runtimeFolder, bus).claim(); });
        if (!QTest::qWaitFor([&] { return claim.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                             2 * timeoutMs))
            return std::nullopt;
        return claim.get();
    }

    QTemporaryDir runtime;
    int handOvers = 0;
};

// A later launch, with a session bus or without, finds the display claimed and hands over on the
// socket; once the instance has gone, the next launch takes the claim.
TEST_F(X11DisplaySingleInstanceTest, ALaterLaunchHandsOverAndTheClaimGoesWithTheInstance)
{
    auto first = std::make_unique<X11DisplaySingleInstance>(runtime.path(), sessionBus(QStringLiteral("first")));
    ASSERT_EQ(first->claim(), Claim::taken);
    first->setHandOverHandler([this] { ++handOvers; });
    EXPECT_NE(selectionOwner(), 0UL);

    EXPECT_EQ(launch(runtime.path(), noBus()), Claim::handedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return handOvers == 1; }, timeoutMs));
    EXPECT_EQ(launch(runtime.path(), sessionBus(QStringLiteral("later"))), Claim::handedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return handOvers == 2; }, timeoutMs));

    first.reset();
    ASSERT_TRUE(QTest::qWaitFor([] { return !selectionOwner(); }, timeoutMs)) << "the claim outlived the instance";
    X11DisplaySingleInstance next(runtime.path(), noBus());
    EXPECT_EQ(next.claim(), Claim::taken);
    EXPECT_EQ(handOvers, 2);
}

// A launch with another runtime folder (another environment) does not find the socket: it hands over
// on the bus, or, without one, ends all the same and says that no one answered.
TEST_F(X11DisplaySingleInstanceTest, WithoutTheSocketALaterLaunchHandsOverOnTheBus)
{
    X11DisplaySingleInstance first(runtime.path(), sessionBus(QStringLiteral("first")));
    ASSERT_EQ(first.claim(), Claim::taken);
    first.setHandOverHandler([this] { ++handOvers; });

    QTemporaryDir elsewhere;
    EXPECT_EQ(launch(elsewhere.path(), sessionBus(QStringLiteral("later"))), Claim::handedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return handOvers == 1; }, timeoutMs));
    EXPECT_EQ(launch(elsewhere.path(), noBus()), Claim::unanswered);
}

struct DisplayNameCase {
    const char* displayName;
    const char* key;
};

class DisplayKeyTest : public ::testing::TestWithParam<DisplayNameCase> {};

// Each way of naming a display gives the one socket and bus name that the instance listens on.
TEST_P(DisplayKeyTest, NamesOneDisplayOneWay)
{
    EXPECT_EQ(X11DisplaySingleInstance::displayKey(GetParam().displayName), QLatin1String(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(Names, DisplayKeyTest,
                         ::testing::Values(DisplayNameCase{":0", "0"}, DisplayNameCase{":1.0", "1"},
                                           DisplayNameCase{"unix:1", "1"}, DisplayNameCase{":12.1", "12"},
                                           DisplayNameCase{"localhost:10.0", "localhost_10"},
                                           DisplayNameCase{"example.org:2", "example_org_2"}));

} // namespace
