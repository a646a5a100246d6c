#include "platform/BackgroundThreads.h"

#include "Gate.h"
#include "ReadyDeadline.h"

#include <QProcess>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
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
    BackgroundThreads::start(working.passage());
    EXPECT_FALSE(BackgroundThreads::waitUntilIdle(100ms)) << "a thread at work did not count";
    working.open();
    EXPECT_TRUE(BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(readyDeadlineMs)));

    Gate server;
    const auto answered = std::make_shared<std::atomic<bool>>(false);
    const BackgroundThreads::Thread waiting = BackgroundThreads::start([server = server.passage(), answered] {
        BackgroundThreads::away(server);
        *answered = true;
    });
    ASSERT_TRUE(server.awaitArrivals());
    EXPECT_TRUE(BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(readyDeadlineMs)))
        << "a thread waiting away counted as at work";
    // Work handed to it waits until it comes back: the server's answer, not the hand-over, ends its wait.
    waiting.handOver();
    EXPECT_TRUE(BackgroundThreads::waitUntilIdle(100ms)) << "a hand-over counted a thread that waits away";
    server.open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered->load(); }, readyDeadlineMs))
        << "a thread did not come back from its wait before the end";
    EXPECT_TRUE(BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(readyDeadlineMs)));

    // What the test shares with the worker, which may outlive the test.
    struct Queue {
        std::mutex lock;
        std::condition_variable wake;
        int jobs = 0;
        bool stopping = false;
    };
    const auto queue = std::make_shared<Queue>();
    Gate job;
    BackgroundThreads::Thread worker = BackgroundThreads::start([queue, job = job.passage()] {
        std::unique_lock guard(queue->lock);
        for (;;) {
            BackgroundThreads::idle(guard, queue->wake, [&] { return queue->stopping || queue->jobs > 0; });
            if (queue->jobs == 0)
                return;
            --queue->jobs;
            guard.unlock();
            job();
            guard.lock();
        }
    });
    EXPECT_TRUE(BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(readyDeadlineMs)))
        << "an idle thread counted as at work";
    {
        // Handed over without waking the thread: only the hand-over can count it.
        const std::lock_guard guard(queue->lock);
        ++queue->jobs;
        worker.handOver();
    }
    EXPECT_FALSE(BackgroundThreads::waitUntilIdle(100ms)) << "the handed-over work did not count";
    queue->wake.notify_one();
    job.open();
    {
        const std::lock_guard guard(queue->lock);
        queue->stopping = true;
    }
    queue->wake.notify_one();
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
