#include "services/storage/HistoryManager.h"

#include "EventLoopStallWatch.h"
#include "RunTask.h"
#include "StoreFixture.h"
#include "services/PlatformError.h"
#include "services/storage/RecordError.h"
#include "services/storage/VocabularyImport.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A fixed clock that notes the threads it was read on.
class ThreadNotingClock final : public Clock {
public:
    QDateTime now() const override
    {
        const std::lock_guard lock(m_mutex);
        m_threads.insert(QThread::currentThread());
        return utc(2026, 3, 14, 12, 0);
    }
    QTimeZone timeZone() const override { return QTimeZone::utc(); }

    QSet<QThread*> threads() const
    {
        const std::lock_guard lock(m_mutex);
        return m_threads;
    }

private:
    mutable std::mutex m_mutex;
    mutable QSet<QThread*> m_threads;
};

class HistoryManagerTest : public StoreFixture {
protected:
    std::unique_ptr<HistoryManager> open() { return std::make_unique<HistoryManager>(clock, log, folder(), "en_US"); }
};

} // namespace

TEST_F(HistoryManagerTest, WorkRunsOffTheCallersThreadAndTheTaskResumesOnIt)
{
    ThreadNotingClock notingClock;
    HistoryManager store(notingClock, log, folder(), "en_US");
    QThread* resumedOn = nullptr;
    const QStringList synonyms{"cute"};
    const auto addTerm = [&]() -> QCoro::Task<qint64> {
        const qint64 id = co_await store.addVocabulary("Qt", std::nullopt, 3, synonyms);
        resumedOn = QThread::currentThread();
        co_return id;
    };

    EXPECT_EQ(runTask(addTerm()), 1);
    EXPECT_EQ(resumedOn, QThread::currentThread());
    EXPECT_EQ(runTask(store.getAllKeywords()), (QList<VocabularyKeyword>{{"Qt", 3}, {"cute", 3}}));
    ASSERT_FALSE(notingClock.threads().isEmpty());
    EXPECT_FALSE(notingClock.threads().contains(QThread::currentThread()));
}

TEST_F(HistoryManagerTest, StoreErrorsReachTheAwaitingCallerWithTheirType)
{
    const auto store = open();
    runTask(store->createSnippet("sig", "Regards", std::nullopt, std::nullopt));
    if (const auto error =
            runTaskExpecting<SQLite::Exception>(store->createSnippet("sig", "again", std::nullopt, std::nullopt))) {
        EXPECT_EQ(error->getErrorCode(), SQLITE_CONSTRAINT);
        EXPECT_EQ(error->getExtendedErrorCode(), SQLITE_CONSTRAINT_UNIQUE);
        EXPECT_STREQ(error->what(), "UNIQUE constraint failed: snippets.trigger");
    }
    if (const auto error = runTaskExpecting<RecordError>(store->updateSnippet(Snippet{.trigger = "no id"}))) {
        EXPECT_EQ(error->kind(), RecordError::Kind::NotFound);
    }
    if (const auto error = runTaskExpecting<VocabularyImportError>(store->importVocabulary("{"))) {
        EXPECT_EQ(error->description(), "This file is not a vocabulary export");
    }
}

// The constructor returns at once; the caller learns of a store that cannot be opened at its first
// await, whichever operation that is, with the error that opening threw.
TEST_F(HistoryManagerTest, OpeningFailuresReachTheFirstAwait)
{
    {
        QFile file(folder());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    std::unique_ptr<HistoryManager> store;
    ASSERT_NO_THROW(store = open());
    runTaskExpecting<std::filesystem::filesystem_error>(store->opened());
    runTaskExpecting<std::filesystem::filesystem_error>(store->getTodayCount());
    store.reset();
    ASSERT_TRUE(QFile::remove(folder()));

    ASSERT_TRUE(QDir().mkpath(folder()));
    {
        QFile file(QString::fromStdString(databasePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    ASSERT_NO_THROW(store = open());
    auto save = store->saveRecord(dictation("never stored"));
    if (const auto error = runTaskExpecting<SQLite::Exception>(store->opened())) {
        EXPECT_EQ(error->getErrorCode(), SQLITE_NOTADB);
    }
    runTaskExpecting<SQLite::Exception>(std::move(save));
}

TEST_F(HistoryManagerTest, JobsRunInTheOrderTheyWereAskedFor)
{
    const auto store = open();
    auto created = store->createSnippet("sig", "Regards", std::nullopt, std::nullopt);
    auto first = store->incrementSnippetUseCount(1);
    auto second = store->incrementSnippetUseCount(1);
    auto listed = store->getSnippets();
    auto removed = store->deleteSnippet(1);
    auto afterwards = store->getSnippets();

    EXPECT_EQ(runTask(std::move(afterwards)).size(), 0);
    EXPECT_EQ(runTask(std::move(listed)).value(0).useCount, 2);
    EXPECT_EQ(runTask(std::move(created)), 1);
}

// The pipeline's store and a settings page's short-lived store may be dropped with work still queued:
// the work is done, every task finishes, and nothing resumes into the destroyed store.
TEST_F(HistoryManagerTest, DestroyingAStoreFinishesTheJobsAlreadyAskedFor)
{
    auto store = open();
    std::vector<QCoro::Task<void>> saves;
    saves.reserve(25);
    for (int i = 0; i < 25; ++i)
        saves.push_back(store->saveRecord(dictation(QStringLiteral("dictation number %1").arg(i))));
    auto records = store->getRecords(200);
    auto expansion = store->processSnippets("nothing to expand", std::nullopt);
    QString resumedWith;
    const auto caller = [&]() -> QCoro::Task<void> {
        const QList<InputRecord> listed = co_await store->getRecords(1);
        resumedWith = listed.value(0).processedText;
    };
    auto pending = caller();
    store.reset();

    for (QCoro::Task<void>& save : saves)
        runTask(std::move(save));
    EXPECT_EQ(runTask(std::move(records)).size(), 25);
    EXPECT_EQ(runTask(std::move(expansion)).result, "nothing to expand");
    runTask(std::move(pending));
    EXPECT_FALSE(resumedWith.isEmpty());
    EXPECT_EQ(runTask(open()->getStatistics()).totalInputs, 25);
}

// Another connection holds the file's lock while a store opens: the store waits for it on its own
// thread, and the caller's event loop runs meanwhile (the lock is let go from one of its timers).
TEST_F(HistoryManagerTest, OpeningWaitsOnTheStoresThreadNotTheCallers)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    SQLite::Database holder(databasePath(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    holder.exec("BEGIN EXCLUSIVE");
    EventLoopStallWatch watch;
    // Goes with the test, before the connection, however the test ends.
    const QObject timerContext;
    QTimer::singleShot(EventLoopStallWatch::serviceStall, &timerContext, [&] { holder.exec("COMMIT"); });

    const auto store = open();
    EXPECT_EQ(runTask(store->getTodayCount()), 0);
    EXPECT_LT(watch.longestStall(), EventLoopStallWatch::toleratedStall) << watch.longestStall().count() << " µs";
}

// A settings page drops its short-lived store right after asking for work, here while another
// connection holds the file: dropping it returns at once, and the work is still done.
TEST_F(HistoryManagerTest, DestroyingAStoreReturnsAtOnceAndItsJobsStillFinish)
{
    auto store = open();
    EXPECT_EQ(runTask(store->getTodayCount()), 0);
    SQLite::Database holder(databasePath(), SQLite::OPEN_READWRITE);
    holder.exec("BEGIN EXCLUSIVE");
    std::vector<QCoro::Task<void>> saves;
    saves.reserve(10);
    for (int i = 0; i < 10; ++i)
        saves.push_back(store->saveRecord(dictation(QStringLiteral("saved after the page closed %1").arg(i))));
    std::thread otherProgram([&] {
        std::this_thread::sleep_for(EventLoopStallWatch::serviceStall);
        holder.exec("COMMIT");
    });

    QElapsedTimer destroying;
    destroying.start();
    store.reset();
    const qint64 destroyMs = destroying.elapsed();
    otherProgram.join();

    EXPECT_LT(destroyMs, 100);
    for (QCoro::Task<void>& save : saves)
        EXPECT_NO_THROW(runTask(std::move(save)));
    EXPECT_EQ(runTask(open()->getStatistics()).totalInputs, 10);
}

// The program's end can wait for what its dropped stores still have to do.
TEST_F(HistoryManagerTest, TheEndOfTheProgramCanWaitForClosedStores)
{
    auto store = open();
    runTask(store->opened());
    SQLite::Database holder(databasePath(), SQLite::OPEN_READWRITE);
    holder.exec("BEGIN EXCLUSIVE");
    auto save = store->saveRecord(dictation("the last dictation"));
    store.reset();

    EXPECT_FALSE(HistoryManager::waitForClosedStores(std::chrono::milliseconds(200)));
    holder.exec("COMMIT");
    EXPECT_TRUE(HistoryManager::waitForClosedStores(std::chrono::seconds(10)));
    EXPECT_EQ(count("input_records"), 1);
    runTask(std::move(save));
}

// Several connections on one file wait for each other's locks instead of failing with "database is
// locked".
TEST_F(HistoryManagerTest, TwoWritersAndAReaderOnOneFileAllFinish)
{
    const auto pipeline = open();
    const auto page = open();
    const auto window = open();
    constexpr int perWriter = 60;

    std::vector<QCoro::Task<void>> writes;
    std::vector<QCoro::Task<UsageStatistics>> reads;
    for (int i = 0; i < perWriter; ++i) {
        writes.push_back(pipeline->saveRecord(dictation(QStringLiteral("pipeline says hello number %1").arg(i))));
        writes.push_back(page->addVocabulary(QStringLiteral("term %1").arg(i), "tech", 2, {"alias one", "alias two"})
                             .then([](qint64) {}));
        reads.push_back(window->getStatistics());
    }

    for (QCoro::Task<void>& write : writes)
        EXPECT_NO_THROW(runTask(std::move(write)));
    for (QCoro::Task<UsageStatistics>& read : reads)
        EXPECT_NO_THROW(runTask(std::move(read)));
    EXPECT_EQ(runTask(window->getStatistics()).totalInputs, perWriter);
    EXPECT_EQ(runTask(window->getAllKeywords()).size(), 3 * perWriter);
}

namespace {

// A fixed clock that keeps the store's thread a random few microseconds on every reading, so that jobs
// end before, during and after the caller starts to wait.
class DawdlingClock final : public Clock {
public:
    QDateTime now() const override
    {
        const std::lock_guard lock(m_mutex);
        std::this_thread::sleep_for(std::chrono::microseconds(m_random.bounded(200)));
        return utc(2026, 3, 14, 12, 0);
    }
    QTimeZone timeZone() const override { return QTimeZone::utc(); }

private:
    mutable std::mutex m_mutex;
    mutable QRandomGenerator m_random{27};
};

// Ends the test program when the test has not finished in time: a lost completion fails instead of
// blocking the suite.
class Deadline {
public:
    explicit Deadline(std::chrono::seconds limit)
        : m_watch([this, limit] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                  std::fprintf(stderr, "a store call did not finish within %lld s\n",
                               static_cast<long long>(limit.count()));
                  std::abort();
              }
          })
    {
    }
    ~Deadline()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_watch.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_watch;
};

} // namespace

TEST_F(HistoryManagerTest, ThousandsOfCallsFromCoroutinesAndBlockingWaitsAllFinish)
{
    const Deadline deadline(std::chrono::seconds(240));
    DawdlingClock dawdling;
    HistoryManager store(dawdling, log, folder(), "en_US");
    const qint64 snippet = runTask(store.createSnippet("brb", "be right back", std::nullopt, std::nullopt));
    QRandomGenerator random(2026);
    constexpr int rounds = 1000;

    // Coroutines that each wait a random moment on the caller's side before and between their calls.
    int finishedCoroutines = 0;
    const auto caller = [&](int round, int pauseUs) -> QCoro::Task<void> {
        QTimer pause;
        pause.setSingleShot(true);
        pause.start(std::chrono::milliseconds(pauseUs / 1000));
        co_await qCoro(pause).waitForTimeout();
        co_await store.incrementSnippetUseCount(snippet);
        const QList<VocabularyKeyword> keywords = co_await store.getAllKeywords();
        static_cast<void>(keywords);
        co_await store.saveRecord(dictation(QStringLiteral("round %1 of the stress").arg(round)));
        ++finishedCoroutines;
    };
    std::vector<QCoro::Task<void>> running;
    for (int round = 0; round < rounds; ++round) {
        running.push_back(caller(round, int(random.bounded(3000))));
        // A blocking wait in between, which may start before or after its job has run.
        QThread::usleep(random.bounded(200));
        EXPECT_EQ(runTask(store.getTodayCount()) >= 0, true);
    }
    for (QCoro::Task<void>& task : running)
        runTask(std::move(task));

    EXPECT_EQ(finishedCoroutines, rounds);
    const Snippet counted = runTask(store.getSnippets()).first();
    EXPECT_EQ(counted.useCount, rounds);
    EXPECT_EQ(runTask(store.getRecords(rounds + 1)).size(), rounds);
}
