/*
 * Runs the unit tests inside a Qt core application, installs the per-test background-work hook
 * first, and exits with what afterTheTests returns.
 */
#include "AfterTheTests.h"
#include "BackgroundWorkAfterEachTest.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    BackgroundWorkAfterEachTest::install();
    return afterTheTests(RUN_ALL_TESTS());
}
