#include "BenchmarkApplication.h"
#include "BlockingRun.h"
#include "StoreInstallation.h"

#include <QCoroTask>
#include <QDir>

#include <SQLiteCpp/Database.h>
#include <benchmark/benchmark.h>
#include <exception>
#include <string>

// The store's operations at the size of a long-used installation (see StoreInstallation.h).
namespace {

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

// Runs the task to its end in the benchmark program's event loop.
template <typename T> T await(QCoro::Task<T>&& task)
{
    ensureApplication();
    return runTask(std::move(task));
}

} // namespace

// Saving a dictation of the given number of words: the record and its phrase counts, one commit.
static void BM_SaveRecord(benchmark::State& state)
{
    Installation& installation = Installation::shared();
    std::vector<QString> texts;
    texts.reserve(16);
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

// The vocabulary does not change between iterations, so this is the kept list: the data version check
// and a shared copy. The first read of a changed vocabulary costs what BM_ReadAllKeywordsAfterAChange says.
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

// A vocabulary change through another connection between iterations, then the whole keyword list read
// again; the change itself is not timed.
static void BM_ReadAllKeywordsAfterAChange(benchmark::State& state)
{
    Installation& installation = Installation::shared();
    SQLite::Database other(QDir(installation.folder()).filePath(HistoryDatabase::fileName).toStdString(),
                           SQLite::OPEN_READWRITE);
    other.setBusyTimeout(5000);
    qint64 boost = 1;
    for (auto _ : state) {
        state.PauseTiming();
        other.exec("UPDATE custom_vocabulary SET boost = " + std::to_string(1 + boost++ % 5) + " WHERE id = 1");
        state.ResumeTiming();
        benchmark::DoNotOptimize(installation.store().getAllKeywords());
    }
}
BENCHMARK(BM_ReadAllKeywordsAfterAChange)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// What the pipeline pays on top of the statements: the hop to the store's thread and back.
static void BM_AsyncGetAllKeywords(benchmark::State& state)
{
    Installation& installation = Installation::shared();
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(await(installation.manager().getAllKeywords()));
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
}
BENCHMARK(BM_AsyncGetAllKeywords)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
