#pragma once

#include "ReadyDeadline.h"
#include "platform/BackgroundThreads.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

// Ends each test only once the background work it set off is done, so that none of it runs on into the
// next test; a test whose work is still under way by the deadline fails. A failed test of a run whose
// background threads run late on purpose also says how to repeat that run.
class BackgroundWorkAfterEachTest : public ::testing::EmptyTestEventListener {
public:
    // Called before the tests run, once per program.
    static void install() { ::testing::UnitTest::GetInstance()->listeners().Append(new BackgroundWorkAfterEachTest); }

private:
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        if (!BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(readyDeadlineMs)))
            ADD_FAILURE() << "Background work that the test set off was still under way " << readyDeadlineMs
                          << " ms after it ended";
        if (const char* seed = std::getenv("SONDREL_LATE_THREADS"); seed && test.result()->Failed())
            std::fprintf(stderr, "Background threads ran late at random: SONDREL_LATE_THREADS=%s runs them so again\n",
                         seed);
    }
};
