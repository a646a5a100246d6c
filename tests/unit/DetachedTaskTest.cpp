#include "platform/DetachedTask.h"

#include "FakeSystemLog.h"

#include <QCoroTimer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

QCoro::Task<> failAfterAWait()
{
    QTimer timer;
    timer.start(1ms);
    co_await timer;
    throw std::runtime_error("the store went away");
}

QCoro::Task<int> failAtOnceWithAnUnknownType()
{
    throw 42;
    co_return 0;
}

QCoro::Task<bool> succeed()
{
    co_return true;
}

} // namespace

// What escapes a task that nobody awaits reaches the log, whether it was thrown before the task first
// waited or after, whatever its type; a task that ends well logs nothing.
TEST(DetachedTaskTest, WhatEscapesATaskNobodyAwaitsIsLogged)
{
    FakeSystemLog log;
    startDetached(failAtOnceWithAnUnknownType(), log, QStringLiteral("[Test] Counting"));
    startDetached(succeed(), log, QStringLiteral("[Test] Succeeding"));
    startDetached(failAfterAWait(), log, QStringLiteral("[Test] Reading the store"));
    EXPECT_EQ(log.lines(), QStringList{"[Test] Counting failed with an exception of unknown type"});

    EXPECT_TRUE(QTest::qWaitFor([&] { return log.lines().size() == 2; }, 2000));
    EXPECT_EQ(log.lines().value(1), "[Test] Reading the store failed: the store went away");
}
