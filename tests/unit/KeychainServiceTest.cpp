/*
 * Tests KeychainService against a fake secret store and a fake log, covering UTF-8 storage under
 * per-key accounts, deletion on empty or absent keys, logged failures, migration of legacy
 * settings keys, which reads and writes are kept, the order of background jobs, and service and
 * shared-backend lifetimes. Gates hooked into the fake store's onRead and onWrite hold a
 * background job at the store, so a test can set, destroy or release things while that job waits.
 * runTask drives each coroutine to its result. The last suite checks how the stored key and a
 * user-supplied fallback are chosen between.
 */
#include "core/KeychainService.h"

#include "BackgroundWorkDone.h"
#include "EventLoopStallWatch.h"
#include "FakeSecretStore.h"
#include "FakeSystemLog.h"
#include "Gate.h"
#include "RunTask.h"
#include "core/AppSettings.h"

#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Members initialize in declaration order, so store and log exist before keychain is built from
// them; declaring keychain first would hand it unconstructed objects.
class KeychainServiceTest : public ::testing::Test {
protected:
    FakeSecretStore store;
    FakeSystemLog log;
    KeychainService keychain{store, log};
};

// The fake store's error text, which each expected failure line carries after its "[Keychain]
// Failed to ..." prefix.
const QString failure = FakeSecretStore::failureText();

} // namespace

TEST_F(KeychainServiceTest, StoresKeysAsUtf8UnderTheirAccounts)
{
    // A non-ASCII key shows that the item holds the same bytes as the UTF-8 literal, and that
    // reading it back decodes them to the same string.
    EXPECT_TRUE(keychain.setOpenRouterAPIKey(QString::fromUtf8("sk-or-ключ")));
    EXPECT_TRUE(keychain.setDeepgramAPIKey(QStringLiteral("dg-123")));
    EXPECT_EQ(store.items.value("openRouterAPIKey"), QByteArray("sk-or-ключ"));
    EXPECT_EQ(store.items.value("deepgramAPIKey"), QByteArray("dg-123"));
    EXPECT_EQ(keychain.openRouterAPIKey(), QString::fromUtf8("sk-or-ключ"));
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(KeychainServiceTest, EmptyOrAbsentKeyDeletesTheItemSilently)
{
    store.items.insert("deepgramAPIKey", "dg");
    // An empty string deletes the item and still reports success; the later read is absent, so
    // getDeepgramAPIKey returns the supplied "fallback".
    EXPECT_TRUE(keychain.setDeepgramAPIKey(QString()));
    EXPECT_FALSE(keychain.deepgramAPIKey().has_value());
    EXPECT_EQ(runTask(getDeepgramAPIKey("fallback", keychain)), "fallback");

    // Deleting an item that was never there succeeds and logs nothing either.
    EXPECT_TRUE(keychain.setOpenRouterAPIKey(std::nullopt));
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(KeychainServiceTest, FailedWriteIsReportedAndLogged)
{
    // With writes failing, a delete fails too and is logged with the same "Failed to set" wording
    // as a write.
    store.failWrites = true;
    EXPECT_FALSE(keychain.setOpenRouterAPIKey(QStringLiteral("k")));
    EXPECT_FALSE(keychain.setDeepgramAPIKey(std::nullopt));
    EXPECT_EQ(log.lines(), QStringList({"[Keychain] Failed to set OpenRouter API key: " + failure,
                                        "[Keychain] Failed to set Deepgram API key: " + failure}));
}

TEST_F(KeychainServiceTest, FailedReadLooksLikeAMissingKeyAndIsLogged)
{
    store.unavailable = true;
    // A failed read returns nullopt exactly as a missing item would; only the log line tells the
    // two apart.
    EXPECT_FALSE(keychain.openRouterAPIKey().has_value());
    EXPECT_FALSE(keychain.deepgramAPIKey().has_value());
    EXPECT_EQ(log.lines(), QStringList({"[Keychain] Failed to get OpenRouter API key: " + failure,
                                        "[Keychain] Failed to get Deepgram API key: " + failure}));
}

TEST_F(KeychainServiceTest, ItemThatIsNotUtf8ReadsAsAbsentAndMigrationReplacesIt)
{
    // An item whose bytes are not valid UTF-8 reads as absent and is logged as a failed get.
    store.items.insert("deepgramAPIKey", QByteArray("\xff\xfe", 2));
    EXPECT_FALSE(keychain.deepgramAPIKey().has_value());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith("[Keychain] Failed to get Deepgram API key: "));

    AppSettings settings;
    settings.deepgramAPIKey = "legacy-dg";
    // Migration treats that unreadable item as missing, so the legacy key overwrites it.
    keychain.migrateFromUserDefaults(settings);
    EXPECT_EQ(store.items.value("deepgramAPIKey"), QByteArray("legacy-dg"));
    EXPECT_EQ(log.lines().last(), "[Keychain] Migrated Deepgram API key from UserDefaults");
}

TEST_F(KeychainServiceTest, EmptyItemCountsAsPresent)
{
    // An empty item is present: the read gives an empty string rather than nullopt,
    // getOpenRouterAPIKey returns "" instead of the fallback, and migration neither copies over it
    // nor writes at all.
    store.items.insert("openRouterAPIKey", QByteArray());
    EXPECT_EQ(keychain.openRouterAPIKey(), std::optional<QString>(QString()));
    EXPECT_EQ(runTask(getOpenRouterAPIKey("fallback", keychain)), "");

    AppSettings settings;
    settings.openRouterAPIKey = "legacy";
    const auto result = keychain.migrateFromUserDefaults(settings);
    EXPECT_TRUE(result.holdsOpenRouterKey);
    EXPECT_EQ(store.items.value("openRouterAPIKey"), QByteArray());
    EXPECT_EQ(store.writeCount, 0);
}

TEST_F(KeychainServiceTest, MigrationCopiesOnlyKeysTheStoreLacks)
{
    // Migration decides per key: Deepgram is already held and stays untouched, while OpenRouter is
    // missing and is copied. Both flags end up true, and only the copy is logged.
    store.items.insert("deepgramAPIKey", "stored-dg");
    AppSettings settings;
    settings.openRouterAPIKey = "legacy-or";
    settings.deepgramAPIKey = "legacy-dg";
    const auto result = keychain.migrateFromUserDefaults(settings);
    EXPECT_TRUE(result.holdsOpenRouterKey);
    EXPECT_TRUE(result.holdsDeepgramKey);
    EXPECT_EQ(store.items.value("openRouterAPIKey"), QByteArray("legacy-or"));
    EXPECT_EQ(store.items.value("deepgramAPIKey"), QByteArray("stored-dg"));
    EXPECT_EQ(log.lines(), QStringList{"[Keychain] Migrated OpenRouter API key from UserDefaults"});
}

TEST_F(KeychainServiceTest, MigrationWithBothKeysStoredWritesAndLogsNothing)
{
    store.items.insert("openRouterAPIKey", "a");
    store.items.insert("deepgramAPIKey", "b");
    AppSettings settings;
    settings.openRouterAPIKey = "x";
    settings.deepgramAPIKey = "y";
    keychain.migrateFromUserDefaults(settings);
    EXPECT_EQ(store.writeCount, 0);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(KeychainServiceTest, MigrationIntoAFailingStoreLogsBothLinesAndReportsNothingHeld)
{
    // Even when the write fails, the "Migrated" line still follows the failure line, while the
    // result reports the key as not held. Deepgram is false because neither the store nor the
    // settings has one.
    store.failWrites = true;
    AppSettings settings;
    settings.openRouterAPIKey = "legacy-or";
    const auto result = keychain.migrateFromUserDefaults(settings);
    EXPECT_FALSE(result.holdsOpenRouterKey);
    EXPECT_FALSE(result.holdsDeepgramKey);
    EXPECT_EQ(log.lines(), QStringList({"[Keychain] Failed to set OpenRouter API key: " + failure,
                                        "[Keychain] Migrated OpenRouter API key from UserDefaults"}));
}

TEST_F(KeychainServiceTest, ClearAllDeletesBothAndLogs)
{
    store.items.insert("openRouterAPIKey", "a");
    store.items.insert("deepgramAPIKey", "b");
    keychain.clearAll();
    EXPECT_TRUE(store.items.isEmpty());
    EXPECT_EQ(log.lines(), QStringList{"[Keychain] Cleared all API keys"});
}

// A keyring that waits for the user to unlock it is waited for off the caller's thread, whose event
// loop runs meanwhile (the gate opens from one of its timers); what the read found is kept, so the
// next dictation asks nobody.
TEST_F(KeychainServiceTest, FetchesWaitOffTheCallersThreadAndKeepWhatTheyRead)
{
    // The gate holds the read on a worker. Only this thread's single-shot timer opens it, after
    // serviceStall, so runTask can finish only if the event loop keeps running while it waits.
    store.items.insert("deepgramAPIKey", "dg");
    Gate keyring;
    store.onRead = keyring.passage();
    EventLoopStallWatch watch;
    QTimer::singleShot(EventLoopStallWatch::serviceStall, [keyring = keyring.passage()] { keyring.open(); });

    // readCount stays 1 across this fetch, the getDeepgramAPIKey call and deepgramAPIKey, because
    // the value the fetch found serves the other two.
    EXPECT_EQ(runTask(keychain.fetchDeepgramAPIKey()), "dg");
    EXPECT_LT(watch.longestStall(), EventLoopStallWatch::toleratedStall) << watch.longestStall().count() << " µs";
    EXPECT_EQ(runTask(getDeepgramAPIKey("user", keychain)), "dg");
    EXPECT_EQ(keychain.deepgramAPIKey(), "dg");
    EXPECT_EQ(store.readCount, 1) << "a known key was asked for again";

    // The start-up migration's reads are kept as well.
    store.items.insert("openRouterAPIKey", "or");
    AppSettings legacy;
    legacy.openRouterAPIKey = "legacy-or";
    // Deepgram is already kept, so migration reads only OpenRouter. It finds "or" there and writes
    // nothing. That read makes readCount 2, and the next get is served from what it found.
    keychain.migrateFromUserDefaults(legacy);
    EXPECT_EQ(runTask(getOpenRouterAPIKey("user", keychain)), "or");
    EXPECT_EQ(store.readCount, 2);
}

TEST_F(KeychainServiceTest, EverySetOrDeleteDropsWhatWasKeptAndAFailedReadIsNotKept)
{
    store.items.insert("openRouterAPIKey", "first");
    // Read count trace: the fetch of "first" is read 1. The synchronous set drops the kept value,
    // so "second" is read 2. The delete drops it again, so the first nullopt is read 3 and the
    // second nullopt is kept. clearAll drops it once more, which makes read 4.
    EXPECT_EQ(runTask(keychain.fetchOpenRouterAPIKey()), "first");
    keychain.setOpenRouterAPIKey(QStringLiteral("second"));
    EXPECT_EQ(runTask(keychain.fetchOpenRouterAPIKey()), "second");
    keychain.setOpenRouterAPIKey(std::nullopt);
    EXPECT_EQ(runTask(keychain.fetchOpenRouterAPIKey()), std::nullopt);
    EXPECT_EQ(runTask(keychain.fetchOpenRouterAPIKey()), std::nullopt);
    EXPECT_EQ(store.readCount, 3) << "a missing key is known too";
    keychain.clearAll();
    EXPECT_EQ(runTask(keychain.fetchOpenRouterAPIKey()), std::nullopt);
    EXPECT_EQ(store.readCount, 4);

    // A failed read is not kept: once the store is available again, the next fetch reads and finds
    // "dg". The log holds that single failure.
    store.unavailable = true;
    EXPECT_EQ(runTask(keychain.fetchDeepgramAPIKey()), std::nullopt);
    store.unavailable = false;
    store.items.insert("deepgramAPIKey", "dg");
    EXPECT_EQ(runTask(keychain.fetchDeepgramAPIKey()), "dg");
    EXPECT_EQ(log.lines(), QStringList({"[Keychain] Cleared all API keys",
                                        "[Keychain] Failed to get Deepgram API key: " + failure}));
}

// The user saves a new key while a dictation's read of the old one is still under way: that read gives
// its caller what it found, and the next one reads the new key.
TEST_F(KeychainServiceTest, AReadBegunBeforeASetDoesNotKeepTheOldKey)
{
    store.items.insert("deepgramAPIKey", "old");
    Gate keyring;
    store.onRead = keyring.passage();
    QCoro::Task<std::optional<QString>> early = keychain.fetchDeepgramAPIKey();
    // Waits up to 5000 ms until the worker is inside the read, so the set below lands during the
    // read and not before it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.readCount == 1; }, 5000));
    EXPECT_TRUE(keychain.setDeepgramAPIKey(QStringLiteral("new")));
    keyring.open();

    // The early caller gets the "old" it read, but that answer is not kept. The next fetch reads
    // again and sees "new", which makes readCount 2.
    EXPECT_EQ(runTask(std::move(early)), "old");
    EXPECT_EQ(runTask(keychain.fetchDeepgramAPIKey()), "new");
    EXPECT_EQ(store.readCount, 2);
}

// Saving a key from a settings page waits for a locked keyring off the caller's thread too; the key
// written is then known without another read.
TEST_F(KeychainServiceTest, StoresWaitOffTheCallersThreadAndKnowWhatTheyWrote)
{
    Gate keyring;
    store.onWrite = keyring.passage();
    EventLoopStallWatch watch;
    QTimer::singleShot(EventLoopStallWatch::serviceStall, [keyring = keyring.passage()] { keyring.open(); });

    // Unlike the synchronous setters, the asynchronous store keeps the key it wrote, so the fetch
    // after it needs no read and readCount stays 0.
    EXPECT_TRUE(runTask(keychain.storeDeepgramAPIKey(QStringLiteral("dg-new"))));
    EXPECT_LT(watch.longestStall(), EventLoopStallWatch::toleratedStall) << watch.longestStall().count() << " µs";
    EXPECT_EQ(store.items.value("deepgramAPIKey"), "dg-new");
    EXPECT_EQ(runTask(keychain.fetchDeepgramAPIKey()), "dg-new");
    EXPECT_EQ(store.readCount, 0);

    // An empty key deletes the item, and the absence is kept as well: the fetch answers nullopt
    // with no read.
    EXPECT_TRUE(runTask(keychain.storeDeepgramAPIKey(QString())));
    EXPECT_FALSE(store.items.contains("deepgramAPIKey")) << "an empty key deletes the item";
    EXPECT_EQ(runTask(keychain.fetchDeepgramAPIKey()), std::nullopt);
    EXPECT_EQ(store.readCount, 0);
}

// Two quick saves and a dictation's read reach the store in the order they were asked, however the
// worker threads are scheduled: the last save wins and the read sees it.
TEST_F(KeychainServiceTest, StoresAndFetchesReachTheStoreInTheOrderAsked)
{
    store.items.insert("openRouterAPIKey", "old");
    // Only the first write waits for the keyring: a later job that overtook it would be seen.
    Gate keyring;
    // The counter is held by a shared_ptr so that every copy of this hook counts together, and it
    // is atomic because worker threads call the hook. Only write 1 waits at the gate, so a later
    // job that ran first would pass straight through and be seen.
    store.onWrite = [keyring = keyring.passage(), writes = std::make_shared<std::atomic<int>>(0)] {
        if (++*writes == 1)
            keyring();
    };
    QCoro::Task<KeychainService::Stored> first = keychain.storeOpenRouterAPIKey(QStringLiteral("first"));
    QCoro::Task<KeychainService::Stored> second = keychain.storeOpenRouterAPIKey(QStringLiteral("second"));
    QCoro::Task<std::optional<QString>> read = keychain.fetchOpenRouterAPIKey();
    // Waits until the first write is held at the gate. The 100 ms pause then gives any job that
    // could overtake it time to do so before the gate opens.
    ASSERT_TRUE(keyring.awaitArrivals());
    QTest::qWait(100);
    keyring.open();

    // The read returns "second" only if it ran after both writes, in the order they were asked.
    EXPECT_EQ(runTask(std::move(read)), "second");
    EXPECT_TRUE(runTask(std::move(first)));
    EXPECT_TRUE(runTask(std::move(second)));
    EXPECT_EQ(store.items.value("openRouterAPIKey"), "second");
    EXPECT_EQ(runTask(keychain.fetchOpenRouterAPIKey()), "second");
}

TEST_F(KeychainServiceTest, AFailedStoreIsReportedLoggedAndForgetsTheOldKey)
{
    store.items.insert("openRouterAPIKey", "old");
    EXPECT_EQ(runTask(keychain.fetchOpenRouterAPIKey()), "old");
    store.failWrites = true;

    const KeychainService::Stored refused = runTask(keychain.storeOpenRouterAPIKey(QStringLiteral("new")));
    EXPECT_FALSE(refused);
    // The refusal carries the store's own reason, which is meant for the user rather than for the
    // log.
    EXPECT_EQ(refused.reason, FakeSecretStore::refusalReason()) << "the store's words for the user";
    EXPECT_EQ(log.lines(), QStringList({"[Keychain] Failed to set OpenRouter API key: " + failure}));
    // The failed store drops the kept "old", so this fetch reads the store again; that is read 2.
    EXPECT_EQ(runTask(keychain.fetchOpenRouterAPIKey()), "old") << "what the store holds is read again";
    EXPECT_EQ(store.readCount, 2);
}

// A key store destroyed while its write waits: the write still happens and answers its caller.
TEST(KeychainServiceLifetimeTest, AStoreOutlivingItsServiceStillWritesAndAnswers)
{
    FakeSecretStore store;
    FakeSystemLog log;
    Gate keyring;
    store.onWrite = keyring.passage();
    auto keychain = std::make_unique<KeychainService>(store, log);
    QCoro::Task<KeychainService::Stored> saving = keychain->storeDeepgramAPIKey(QStringLiteral("dg"));
    ASSERT_TRUE(keyring.awaitArrivals());
    // The service is destroyed while its write waits at the gate. store is declared before it and
    // is still alive, and the write completes and answers.
    keychain.reset();
    keyring.open();
    EXPECT_TRUE(runTask(std::move(saving)));
    EXPECT_EQ(store.items.value("deepgramAPIKey"), "dg");
}

// A key store destroyed while its read waits: the read still answers its caller.
TEST(KeychainServiceLifetimeTest, AFetchOutlivingItsServiceStillAnswers)
{
    FakeSecretStore store;
    FakeSystemLog log;
    store.items.insert("deepgramAPIKey", "dg");
    Gate keyring;
    store.onRead = keyring.passage();
    auto keychain = std::make_unique<KeychainService>(store, log);
    // The read is already held at the store when the service is reset; it still yields the stored
    // "dg".
    QCoro::Task<QString> resolving = getDeepgramAPIKey("user", *keychain);
    ASSERT_TRUE(keyring.awaitArrivals());
    keychain.reset();
    keyring.open();
    EXPECT_EQ(runTask(std::move(resolving)), "dg");
}

// Quitting while a read of the shared key store waits on a locked keyring, with another read queued
// behind it: the program's end waits for that work; the root takes its backend back without waiting
// and lets go of its store; the reads that end later still find the store, and what they found is not
// kept, since the shared instance is unconfigured again.
TEST(KeychainServiceSharedTest, QuitWithAReadWaitingOnTheKeyringFreesNothingUnderIt)
{
    // Starts only once earlier background work has ended, so the idle and release checks below see
    // only this test's reads.
    ASSERT_TRUE(waitForBackgroundWork());
    FakeSystemLog log;
    Gate keyring;
    auto store = std::make_shared<FakeSecretStore>();
    store->items.insert("deepgramAPIKey", "dg");
    store->items.insert("openRouterAPIKey", "or");
    store->onRead = keyring.passage();
    // The store is passed as a shared_ptr. After store.reset below, the held reads still reach the
    // store and answer.
    KeychainService::setSharedBackend(store, log);
    // However the test ends, the shared instance lets go of its log.
    const auto unconfigure = qScopeGuard([] { KeychainService::releaseSharedBackend(); });
    KeychainService& keychain = KeychainService::shared();
    QCoro::Task<std::optional<QString>> deepgram = keychain.fetchDeepgramAPIKey();
    QCoro::Task<std::optional<QString>> openRouter = keychain.fetchOpenRouterAPIKey();
    ASSERT_TRUE(keyring.awaitArrivals());

    // Two reads are in flight, one held at the gate and one queued, so the idle wait times out
    // after 100 ms.
    EXPECT_FALSE(BackgroundThreads::waitUntilIdle(std::chrono::milliseconds(100)))
        << "the program's end would not wait for the key store's work";
    // Releasing while work is under way returns false at once rather than waiting.
    EXPECT_FALSE(KeychainService::releaseSharedBackend()) << "the work under way went unnoticed";
    store.reset();
    keyring.open();
    EXPECT_EQ(runTask(std::move(deepgram)), "dg");
    EXPECT_EQ(runTask(std::move(openRouter)), "or");
    // The shared instance was released before the reads ended, so their answers are not kept.
    EXPECT_FALSE(keychain.deepgramAPIKey().has_value()) << "an answer from the old store was kept";
    ASSERT_TRUE(waitForBackgroundWork());
    // Once the background work has ended, releasing reports true.
    EXPECT_TRUE(KeychainService::releaseSharedBackend());
}

namespace {

struct ResolutionCase {
    const char* name;
    std::optional<QByteArray> stored; // absent: no item
    // Sets the store unavailable, so every read fails.
    bool storeFails;
    QString userKey;
    QString expected;
};

class KeyResolutionTest : public ::testing::TestWithParam<ResolutionCase> {};

} // namespace

TEST_P(KeyResolutionTest, PrefersTheStoredKeyElseTheUserKey)
{
    const ResolutionCase& c = GetParam();
    FakeSecretStore store;
    FakeSystemLog log;
    KeychainService keychain(store, log);
    store.unavailable = c.storeFails;
    if (c.stored) {
        // The same bytes go under both accounts, so both getters must yield the same expected key.
        store.items.insert("deepgramAPIKey", *c.stored);
        store.items.insert("openRouterAPIKey", *c.stored);
    }
    EXPECT_EQ(runTask(getDeepgramAPIKey(c.userKey, keychain)), c.expected);
    EXPECT_EQ(runTask(getOpenRouterAPIKey(c.userKey, keychain)), c.expected);
}

// An empty stored item wins over the user key because it is present. A failed read or a value that
// is not valid UTF-8 falls back to the user key. With no item and no user key, the result is
// empty.
INSTANTIATE_TEST_SUITE_P(Keys, KeyResolutionTest,
                         ::testing::Values(ResolutionCase{"stored", QByteArray("stored"), false, "user", "stored"},
                                           ResolutionCase{"storedEmpty", QByteArray(), false, "user", ""},
                                           ResolutionCase{"noItem", std::nullopt, false, "user", "user"},
                                           ResolutionCase{"noItemNoUserKey", std::nullopt, false, "", ""},
                                           ResolutionCase{"storeFails", QByteArray("stored"), true, "user", "user"},
                                           ResolutionCase{"notUtf8", QByteArray("\xc3\x28"), false, "user", "user"}),
                         [](const auto& info) { return std::string(info.param.name); });
