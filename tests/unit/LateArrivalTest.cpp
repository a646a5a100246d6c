#include "BackgroundWorkDone.h"
#include "FakeSecretStore.h"
#include "Gate.h"
#include "platform/SerialWorker.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

// A background thread may come to what a test handed it after that test has ended. These tests make
// it come late for certain: the worker is held until the test's part is gone.

namespace {

// What a test that plays a locked keyring holds until it ends: the key it stored, and its gate, whose
// passage it handed to a stand-in that the key store's worker has not reached yet.
struct EndedTest {
    QByteArray key = "dg-stored";
    Gate keyring;
};

} // namespace

TEST(LateArrivalTest, AThreadThatComesToAGateAfterItsTestHasEndedPassesItOpen)
{
    FakeSecretStore store;
    Gate testEnded;
    SerialWorker worker;
    worker.post(testEnded.passage());
    auto test = std::make_unique<EndedTest>();
    store.items.insert(QStringLiteral("deepgramAPIKey"), test->key);
    store.onRead = test->keyring.passage();
    worker.post([&store] { store.read(QStringLiteral("deepgramAPIKey")); });
    test.reset();

    testEnded.open();
    ASSERT_TRUE(waitForBackgroundWork()) << "the gate held the late thread";
    EXPECT_EQ(store.readCount, 1);
}

// The stand-in goes while a job that calls it waits behind another: it goes only once that job has
// ended, so the job never reaches it freed. The job ahead is let go by its gate alone, while the
// stand-in is going.
TEST(LateArrivalTest, AStandInGoesOnlyOnceTheWorkThatCallsItHasEnded)
{
    Gate ahead(std::chrono::milliseconds(200));
    SerialWorker worker;
    auto store = std::make_unique<FakeSecretStore>();
    const auto answered = std::make_shared<std::atomic<bool>>(false);
    worker.post(ahead.passage());
    worker.post([store = store.get(), answered] {
        store->read(QStringLiteral("deepgramAPIKey"));
        *answered = true;
    });
    store.reset();
    EXPECT_TRUE(*answered) << "the stand-in went before the work that calls it had ended";
}
