#include "platform/linux/TerminationSignals.h"

#include "ReadyDeadline.h"

#include <QStringList>
#include <QTest>

#include <csignal>
#include <gtest/gtest.h>

namespace {

using Action = void (*)(int);

// What the process does on the signal now.
Action actionOf(int signalNumber)
{
    struct sigaction current {};
    sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

// Puts the signals' actions back as the test found them.
class SavedActions {
public:
    SavedActions()
    {
        for (std::size_t i = 0; i < m_saved.size(); ++i)
            sigaction(TerminationSignals::signalNumbers[i], nullptr, &m_saved[i]);
    }
    ~SavedActions()
    {
        for (std::size_t i = 0; i < m_saved.size(); ++i)
            sigaction(TerminationSignals::signalNumbers[i], &m_saved[i], nullptr);
    }
    SavedActions(const SavedActions&) = delete;
    SavedActions& operator=(const SavedActions&) = delete;

private:
    std::array<struct sigaction, TerminationSignals::signalNumbers.size()> m_saved{};
};

struct SignalCase {
    const char* name;
    int number;

    friend void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }
};

class TerminationSignalsTest : public ::testing::TestWithParam<SignalCase> {
protected:
    SavedActions saved;
};

} // namespace

// The signal reaches the program through its event loop, not inside the handler, where next to nothing
// is safe to do; from then on each of the three ends the process at once.
TEST_P(TerminationSignalsTest, TheFirstSignalArrivesThroughTheEventLoopAndTheNextEndsTheProcess)
{
    QStringList received;
    const TerminationSignals endRequests([&received](const QString& name) { received.append(name); });
    for (const int number : TerminationSignals::signalNumbers)
        EXPECT_NE(actionOf(number), SIG_DFL) << number;

    ASSERT_EQ(std::raise(GetParam().number), 0);
    EXPECT_TRUE(received.isEmpty()) << "handled inside the signal handler";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, readyDeadlineMs));
    EXPECT_EQ(received, QStringList({GetParam().name}));
    for (const int number : TerminationSignals::signalNumbers)
        EXPECT_EQ(actionOf(number), SIG_DFL) << number;
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsTest,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM}, SignalCase{"SIGINT", SIGINT},
                                           SignalCase{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// Started with nohup, the program keeps ignoring the hang-up of its terminal; when the object goes, the
// signals do again what they did before it.
TEST(TerminationSignalsActionsTest, AnIgnoredSignalStaysIgnoredAndTheActionsFoundComeBack)
{
    const SavedActions saved;
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGTERM, SIG_DFL);
    QStringList received;
    {
        const TerminationSignals endRequests([&received](const QString& name) { received.append(name); });
        EXPECT_EQ(actionOf(SIGHUP), SIG_IGN);
        EXPECT_NE(actionOf(SIGTERM), SIG_DFL);
        ASSERT_EQ(std::raise(SIGHUP), 0);
        QTest::qWait(50);
        EXPECT_TRUE(received.isEmpty());
    }
    EXPECT_EQ(actionOf(SIGHUP), SIG_IGN);
    EXPECT_EQ(actionOf(SIGTERM), SIG_DFL);
}
