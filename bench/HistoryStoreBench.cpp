#include "platform/SystemLog.h"
#include "platform/linux/SystemClock.h"
#include "services/storage/HistoryDatabase.h"
#include "services/storage/HistoryManager.h"
#include "services/storage/StoredDate.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

// The store at the size of a long-used installation: 100,000 dictations with their phrases counted,
// 1,000 vocabulary terms with 3 synonyms each, and 500 snippets, in a file on disk.
namespace {

class NoLog final : public SystemLog {
public:
    void write(const QString&) override {}
};

const char* const words[] = {
    "the",      "meeting",  "project",  "please",  "send",      "report",   "tomorrow", "about",    "update",
    "team",     "review",   "thanks",   "could",   "you",       "check",    "the",      "latest",   "version",
    "of",       "design",   "document", "and",     "let",       "me",       "know",     "if",       "anything",
    "needs",    "changes",  "before",   "we",      "ship",      "release",  "customer", "feedback", "was",
    "positive", "schedule", "call",     "with",    "marketing", "next",     "week",     "budget",   "numbers",
    "look",     "good",     "but",      "need",    "approval",  "from",     "finance",  "i",        "think",
    "should",   "move",     "deadline", "friday",  "draft",     "email",    "notes",    "summary",  "action",
    "items",    "follow",   "up",       "on",      "issue",     "bug",      "fix",      "deploy",   "server",
    "database", "backup",   "tests",    "passed",  "failed",    "again",    "today",    "morning",  "afternoon",
    "evening",  "quick",    "question", "answer",  "idea",      "proposal", "contract", "sign",     "invoice",
    "payment",  "received", "shipping", "address", "phone",     "number",   "calendar", "invite",   "agenda",
    "minutes",
};

class Corpus {
public:
    explicit Corpus(unsigned seed) : m_random(seed) {}

    // Common words far more often than rare ones, as in speech.
    QString words(int count)
    {
        std::geometric_distribution<int> pick(0.06);
        QString text;
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                text += (i % 11 == 0) ? QStringLiteral(". ") : QStringLiteral(" ");
            text += QString::fromLatin1(::words[pick(m_random) % std::size(::words)]);
        }
        return text;
    }

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

private:
    std::mt19937 m_random;
};

class Installation {
public:
    static Installation& shared()
    {
        static Installation installation;
        return installation;
    }

    HistoryDatabase& store() { return *m_store; }
    HistoryManager& manager() { return *m_manager; }
    Corpus& corpus() { return m_corpus; }

private:
    Installation()
    {
        m_store = std::make_unique<HistoryDatabase>(m_dir.filePath("Sondrel"), m_clock, m_log, "en_US");
        fill();
        m_manager = std::make_unique<HistoryManager>(m_clock, m_log, m_dir.filePath("Sondrel"), "en_US");
    }

    void fill()
    {
        SQLite::Database db(QDir(m_dir.filePath("Sondrel")).filePath("sondrel.sqlite").toStdString(),
                            SQLite::OPEN_READWRITE);
        SQLite::Transaction write(db);
        QDateTime when = QDateTime::currentDateTimeUtc().addDays(-400);
        SQLite::Statement record(db, "INSERT INTO input_records (timestamp, rawTranscription, processedText, "
                                     "sceneId, sceneName, appBundleId, modelUsed, processingTimeMs, userCorrected) "
                                     "VALUES (?, ?, ?, ?, ?, 'org.kde.kate', 'openai/gpt-5.1', ?, 0)");
        SQLite::Statement phrase(db,
                                 "INSERT INTO frequent_phrases (phrase, count, lastUsed) VALUES (?, 1, ?) "
                                 "ON CONFLICT(phrase) DO UPDATE SET count = count + 1, lastUsed = excluded.lastUsed");
        const char* scenes[] = {"Raw", "Email", "Notes", "Daily Chat"};
        for (int i = 0; i < 100000; ++i) {
            when = when.addSecs(m_corpus.between(60, 600));
            const QString text = m_corpus.words(m_corpus.between(8, 60));
            const std::string date = StoredDate::format(when).toStdString();
            record.bind(1, date);
            record.bind(2, text.toLower().toStdString());
            record.bind(3, text.toStdString());
            record.bind(4, QStringLiteral("SCENE-%1").arg(i % 4).toStdString());
            record.bind(5, scenes[i % 4]);
            record.bind(6, m_corpus.between(400, 3000));
            record.exec();
            record.reset();
            // Every tenth dictation's phrases: enough rows for realistic lookups, quick enough to build.
            if (i % 10 == 0) {
                for (const QString& counted : HistoryDatabase::extractPhrases(text)) {
                    phrase.bind(1, counted.toStdString());
                    phrase.bind(2, date);
                    phrase.exec();
                    phrase.reset();
                }
            }
        }

        const std::string now = StoredDate::format(QDateTime::currentDateTimeUtc()).toStdString();
        SQLite::Statement term(db,
                               "INSERT INTO custom_vocabulary (term, category, boost, addedAt) VALUES (?, ?, ?, ?)");
        SQLite::Statement synonym(db,
                                  "INSERT INTO vocabulary_synonyms (vocabularyId, synonym, addedAt) VALUES (?, ?, ?)");
        for (int i = 0; i < 1000; ++i) {
            term.bind(1, QStringLiteral("Term%1").arg(i, 4, 10, QLatin1Char('0')).toStdString());
            term.bind(2, i % 3 == 0 ? "person" : "tech");
            term.bind(3, 1 + i % 5);
            term.bind(4, now);
            term.exec();
            term.reset();
            const int64_t id = db.getLastInsertRowid();
            for (int s = 0; s < 3; ++s) {
                synonym.bind(1, id);
                synonym.bind(2, QStringLiteral("term %1 form %2").arg(i).arg(s).toStdString());
                synonym.bind(3, now);
                synonym.exec();
                synonym.reset();
            }
        }

        SQLite::Statement snippet(db, "INSERT INTO snippets (trigger, expansion, category, sceneId, useCount, "
                                      "createdAt, updatedAt) VALUES (?, ?, NULL, ?, ?, ?, ?)");
        for (int i = 0; i < 500; ++i) {
            const QString trigger = i == 0   ? QStringLiteral("sig")
                                    : i == 1 ? QStringLiteral("brb")
                                    : i == 2 ? QStringLiteral("my address")
                                             : QStringLiteral("shortcut %1").arg(i);
            snippet.bind(1, trigger.toStdString());
            snippet.bind(2, i % 10 == 0 ? "Sent on {{date}} at {{time}}, {{weekday}}"
                                        : "A longer piece of text that the trigger stands for, with details.");
            if (i % 5 == 0)
                snippet.bind(3, "SCENE-1");
            else
                snippet.bind(3);
            snippet.bind(4, i % 50);
            snippet.bind(5, now);
            snippet.bind(6, now);
            snippet.exec();
            snippet.reset();
        }
        write.commit();
    }

    QTemporaryDir m_dir;
    SystemClock m_clock;
    NoLog m_log;
    Corpus m_corpus{20260314};
    std::unique_ptr<HistoryDatabase> m_store;
    std::unique_ptr<HistoryManager> m_manager;
};

// The short fields of a record cost next to nothing; the two texts and their phrases are the work.
InputRecord dictation(const QString& text)
{
    InputRecord record;
    record.timestamp = QDateTime::currentDateTimeUtc();
    record.rawTranscription = text.toLower();
    record.processedText = text;
    record.sceneName = QStringLiteral("Email");
    return record;
}

// A 2,000-character dictation with three triggers in it.
QString snippetText(Corpus& corpus)
{
    QString text = QStringLiteral("sig ") + corpus.words(150);
    text.insert(text.size() / 2, QStringLiteral(" brb "));
    text += QStringLiteral(" my address");
    return text.left(1990) + QStringLiteral(" brb");
}

template <typename T> T await(QCoro::Task<T>&& task)
{
    static int argc = 1;
    static char name[] = "sondrel_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    QEventLoop loop;
    T result{};
    bool done = false;
    const auto run = [&]() -> QCoro::Task<void> {
        result = co_await std::move(task);
        done = true;
        loop.quit();
    };
    QCoro::Task<void> runner = run();
    if (!done)
        loop.exec();
    return result;
}

} // namespace

// Saving a dictation of the given number of words: the record and its phrase counts, one commit.
static void BM_SaveRecord(benchmark::State& state)
{
    Installation& installation = Installation::shared();
    std::vector<QString> texts;
    for (int i = 0; i < 16; ++i)
        texts.push_back(installation.corpus().words(static_cast<int>(state.range(0))));
    size_t next = 0;
    for (auto _ : state)
        installation.store().saveRecord(dictation(texts[next++ % texts.size()]));
}
// 300 words as the target asks; 40 words, an everyday dictation, for comparison.
BENCHMARK(BM_SaveRecord)->Arg(300)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// The floor of every write: one row changed, one commit with its disk syncs.
static void BM_OneRowWrite(benchmark::State& state)
{
    Installation& installation = Installation::shared();
    for (auto _ : state)
        installation.store().incrementSnippetUseCount(400);
}
BENCHMARK(BM_OneRowWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

static void BM_GetRecords200(benchmark::State& state)
{
    Installation& installation = Installation::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(installation.store().getRecords(200));
}
BENCHMARK(BM_GetRecords200)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// A word the newest dictations contain: the scan stops after 50 hits.
static void BM_SearchRecordsCommonWord(benchmark::State& state)
{
    Installation& installation = Installation::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(installation.store().searchRecords("deadline"));
}
BENCHMARK(BM_SearchRecordsCommonWord)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// A text no dictation contains: every row is read.
static void BM_SearchRecordsNoMatch(benchmark::State& state)
{
    Installation& installation = Installation::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(installation.store().searchRecords("quarterly offsite"));
}
BENCHMARK(BM_SearchRecordsNoMatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

static void BM_GetAllKeywords(benchmark::State& state)
{
    Installation& installation = Installation::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(installation.store().getAllKeywords());
}
BENCHMARK(BM_GetAllKeywords)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

static void BM_ProcessSnippets2000CharsThreeMatches(benchmark::State& state)
{
    Installation& installation = Installation::shared();
    const QString text = snippetText(installation.corpus());
    for (auto _ : state)
        benchmark::DoNotOptimize(installation.store().processSnippets(text, QStringLiteral("SCENE-1")));
}
BENCHMARK(BM_ProcessSnippets2000CharsThreeMatches)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

static void BM_ProcessSnippets2000CharsNoMatch(benchmark::State& state)
{
    Installation& installation = Installation::shared();
    const QString text = installation.corpus().words(400).left(2000);
    for (auto _ : state)
        benchmark::DoNotOptimize(installation.store().processSnippets(text, QStringLiteral("SCENE-1")));
}
BENCHMARK(BM_ProcessSnippets2000CharsNoMatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// What the pipeline pays on top of the statements: the hop to the store's thread and back.
static void BM_AsyncGetAllKeywords(benchmark::State& state)
{
    Installation& installation = Installation::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(await(installation.manager().getAllKeywords()));
}
BENCHMARK(BM_AsyncGetAllKeywords)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
