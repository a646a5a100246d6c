#include "AfterTheTests.h"
#include "BackgroundWorkAfterEachTest.h"

#include <QApplication>

#include <gtest/gtest.h>

// Entry point of the suites that need a display (the test script starts Xvfb).
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    BackgroundWorkAfterEachTest::install();
    return afterTheTests(RUN_ALL_TESTS());
}
