#include "platform/BackgroundThreads.h"

#include "Gate.h"
#include "ReadyDeadline.h"

#include <QProcess>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using namespace std::chrono_literals;

} // namespace

// A thread counts while it works, not while it waits away or idles; work handed to an idle thread
// counts from the hand-over, before the thread has even woken, and work handed to a thread that waits
// away counts once it is back.
TEST(BackgroundThreadsTest, OnlyWorkCountsAndAHandOverCountsAtOnce)
{
    ASSERT_TRUE(BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(readyDeadlineMs)));

    Gate working;
    BackgroundThreads::start([&] { working.pass(); });
    EXPECT_FALSE(BackgroundThreads::waitUntilIdle(100ms)) << "a thread at work did not count";
    working.open();
    EXPECT_TRUE(BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(readyDeadlineMs)));

    Gate server;
    std::atomic<bool> answered = false;
    const BackgroundThreads::Thread waiting = BackgroundThreads::start([&] {
        BackgroundThreads::away([&] { server.pass(); });
        answered = true;
    });
    EXPECT_TRUE(BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(readyDeadlineMs)))
        << "a thread waiting away counted as at work";
    // Work handed to it waits until it comes back: the server's answer, not the hand-over, ends its wait.
    waiting.handOver();
    EXPECT_TRUE(BackgroundThreads::waitUntilIdle(100ms)) << "a hand-over counted a thread that waits away";
    server.open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered.load(); }, readyDeadlineMs))
        << "a thread did not come back from its wait before the end";
    EXPECT_TRUE(BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(readyDeadlineMs)));

    std::mutex lock;
    std::condition_variable wake;
    int jobs = 0;
    bool stopping = false;
    Gate job;
    BackgroundThreads::Thread worker = BackgroundThreads::start([&] {
        std::unique_lock guard(lock);
        for (;;) {
            BackgroundThreads::idle(guard, wake, [&] { return stopping || jobs > 0; });
            if (jobs == 0)
                return;
            --jobs;
            guard.unlock();
            job.pass();
            guard.lock();
        }
    });
    EXPECT_TRUE(BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(readyDeadlineMs)))
        << "an idle thread counted as at work";
    {
        // Handed over without waking the thread: only the hand-over can count it.
        const std::lock_guard guard(lock);
        ++jobs;
        worker.handOver();
    }
    EXPECT_FALSE(BackgroundThreads::waitUntilIdle(100ms)) << "the handed-over work did not count";
    wake.notify_one();
    job.open();
    {
        const std::lock_guard guard(lock);
        stopping = true;
    }
    wake.notify_one();
    EXPECT_TRUE(BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(readyDeadlineMs)));
}

// The end comes once per process: a program of its own ends as the program does (EndingProgram.cpp).
TEST(BackgroundThreadsTest, TheEndWaitsForWorkAndLeavesAWaitBehindForGood)
{
    QProcess program;
    program.start(QStringLiteral(SONDREL_ENDING_PROGRAM), {QStringLiteral("threads")});
    ASSERT_TRUE(program.waitForFinished(readyDeadlineMs)) << "the program did not end";
    const QByteArray said = program.readAllStandardError();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
}
