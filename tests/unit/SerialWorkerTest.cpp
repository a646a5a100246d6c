#include "platform/SerialWorker.h"

#include "BackgroundWorkDone.h"
#include "Gate.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <vector>

// The worker goes while its first job still runs: the jobs handed over before run after it, one at a
// time in the order given, and the program's end waits for them.
TEST(SerialWorkerTest, JobsRunInOrderAlsoAfterTheWorkerHasGone)
{
    ASSERT_TRUE(waitForBackgroundWork());
    Gate first;
    struct Ran {
        std::mutex lock;
        std::vector<int> jobs;
    };
    const auto ran = std::make_shared<Ran>();
    auto worker = std::make_unique<SerialWorker>();
    worker->post(first.passage());
    for (int job = 0; job < 20; ++job) {
        worker->post([ran, job] {
            const std::lock_guard guard(ran->lock);
            ran->jobs.push_back(job);
        });
    }
    worker.reset();
    EXPECT_FALSE(BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(100)))
        << "the program's end would not wait for the jobs";

    first.open();
    ASSERT_TRUE(waitForBackgroundWork());
    std::vector<int> expected(20);
    for (int job = 0; job < 20; ++job)
        expected[std::size_t(job)] = job;
    const std::lock_guard guard(ran->lock);
    EXPECT_EQ(ran->jobs, expected);
}

// A job handed to a worker that waits for work counts for the end; the worker knows it is busy until
// the job has returned.
TEST(SerialWorkerTest, AJobHandedToAnIdleWorkerCounts)
{
    SerialWorker worker;
    worker.post([] {});
    ASSERT_TRUE(waitForBackgroundWork());
    EXPECT_FALSE(worker.isBusy());

    Gate job;
    worker.post(job.passage());
    EXPECT_TRUE(worker.isBusy());
    EXPECT_FALSE(BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(100)))
        << "the program's end would not wait for the job";
    job.open();
    ASSERT_TRUE(waitForBackgroundWork());
    EXPECT_FALSE(worker.isBusy());
}
