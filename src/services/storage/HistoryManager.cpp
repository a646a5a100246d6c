/*
 * Turns each HistoryDatabase operation into a QCoro task that callers can co_await. Every method
 * copies its arguments into a job, submits the job to a DatabaseWorker, and wraps the returned
 * QFuture with finished(). The worker builds and owns the HistoryDatabase from the factory given
 * in the constructor, and opened() reports when that build is done. Jobs reach the database only
 * through the worker. processSnippets splits its work into two jobs, so the count runs after the
 * expansion has been handed back.
 */
#include "services/storage/HistoryManager.h"

#include "services/storage/DatabaseWorker.h"
#include "services/storage/HistoryDatabase.h"

#include <QCoroFuture>
#include <QDir>
#include <QStandardPaths>

#include <memory>

namespace {

// Takes only the future, never the store: the task may resume after the store is gone.
template <typename T> [[nodiscard]] QCoro::Task<T> finished(QFuture<T> future)
{
    // Awaiting a void future gives no value, so the void case only awaits and lets the task end.
    // Other types return the awaited value.
    if constexpr (std::is_void_v<T>)
        co_await future;
    else
        co_return co_await future;
}

} // namespace

// clock and log are captured by reference, so they must outlive the database the factory builds.
// The folder and locale strings are copied into the factory, so they do not depend on the caller's
// objects.
HistoryManager::HistoryManager(const Clock& clock, SystemLog& log, const QString& databaseFolder,
                               const QString& localeId)
    : m_worker(std::make_unique<DatabaseWorker>([&clock, &log, databaseFolder, localeId] {
          // A failure to open, such as SQLite::Exception or filesystem_error, is raised inside the
          // worker's factory and not in this constructor. It reaches callers through the futures
          // the worker returns, for example the one awaited by opened().
          return std::make_unique<HistoryDatabase>(databaseFolder, clock, log, localeId);
      }))
{
}

// Defined here, where DatabaseWorker is a complete type, because destroying the unique_ptr needs
// that.
HistoryManager::~HistoryManager() = default;

bool HistoryManager::waitForClosedStores(std::chrono::milliseconds timeout)
{
    // Returns the worker's own result, so false means some workers had not ended within the
    // timeout.
    return DatabaseWorker::waitForEndedWorkers(timeout);
}

QCoro::Task<void> HistoryManager::opened()
{
    // Lets a caller learn whether the database opened before submitting work. Open errors surface
    // here.
    return finished(m_worker->opened());
}

QString HistoryManager::defaultDatabaseFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty string comes back when the platform has no writable data location. Otherwise the
    // folder is the "Sondrel" subfolder of that location.
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("Sondrel"));
}

QCoro::Task<void> HistoryManager::saveRecord(const InputRecord& record)
{
    // The job may run after this call returns, so the record is copied into it rather than
    // referenced. The other methods copy their arguments with [=] for the same reason.
    return finished(m_worker->submit([record](HistoryDatabase& db) { db.saveRecord(record); }));
}

QCoro::Task<QList<InputRecord>> HistoryManager::getRecords(qint64 limit, qint64 offset)
{
    return finished(m_worker->submit([=](HistoryDatabase& db) { return db.getRecords(limit, offset); }));
}

QCoro::Task<QList<InputRecord>> HistoryManager::getRecords(const QString& sceneId, qint64 limit)
{
    return finished(m_worker->submit([=](HistoryDatabase& db) { return db.getRecords(sceneId, limit); }));
}

QCoro::Task<QList<InputRecord>> HistoryManager::searchRecords(const QString& query, qint64 limit)
{
    return finished(m_worker->submit([=](HistoryDatabase& db) { return db.searchRecords(query, limit); }));
}

QCoro::Task<void> HistoryManager::deleteRecord(qint64 id)
{
    return finished(m_worker->submit([=](HistoryDatabase& db) { db.deleteRecord(id); }));
}

QCoro::Task<qint64> HistoryManager::getTodayCount()
{
    return finished(m_worker->submit([](HistoryDatabase& db) { return db.getTodayCount(); }));
}

QCoro::Task<QList<FrequentPhrase>> HistoryManager::getFrequentPhrases(qint64 limit)
{
    return finished(m_worker->submit([=](HistoryDatabase& db) { return db.getFrequentPhrases(limit); }));
}

QCoro::Task<qint64> HistoryManager::addVocabulary(const QString& term, const std::optional<QString>& category,
                                                  qint64 boost, const QStringList& synonyms)
{
    return finished(
        m_worker->submit([=](HistoryDatabase& db) { return db.addVocabulary(term, category, boost, synonyms); }));
}

QCoro::Task<void> HistoryManager::updateVocabulary(const CustomVocabulary& vocabulary)
{
    return finished(m_worker->submit([=](HistoryDatabase& db) { db.updateVocabulary(vocabulary); }));
}

QCoro::Task<void> HistoryManager::updateVocabulary(const CustomVocabulary& vocabulary, const QStringList& synonyms)
{
    return finished(m_worker->submit([=](HistoryDatabase& db) { db.updateVocabulary(vocabulary, synonyms); }));
}

QCoro::Task<QList<CustomVocabulary>> HistoryManager::getVocabulary()
{
    return finished(m_worker->submit([](HistoryDatabase& db) { return db.getVocabulary(); }));
}

QCoro::Task<QHash<QString, QList<CustomVocabulary>>> HistoryManager::getVocabularyByCategory()
{
    return finished(m_worker->submit([](HistoryDatabase& db) { return db.getVocabularyByCategory(); }));
}

QCoro::Task<void> HistoryManager::deleteVocabulary(qint64 id)
{
    return finished(m_worker->submit([=](HistoryDatabase& db) { db.deleteVocabulary(id); }));
}

QCoro::Task<QList<VocabularyKeyword>> HistoryManager::getAllKeywords()
{
    // Per HistoryDatabase, repeated calls between vocabulary changes return the same kept list.
    return finished(m_worker->submit([](HistoryDatabase& db) { return db.getAllKeywords(); }));
}

QCoro::Task<void> HistoryManager::addSynonym(qint64 vocabularyId, const QString& synonym)
{
    return finished(m_worker->submit([=](HistoryDatabase& db) { db.addSynonym(vocabularyId, synonym); }));
}

QCoro::Task<QList<VocabularySynonym>> HistoryManager::getSynonyms(qint64 vocabularyId)
{
    return finished(m_worker->submit([=](HistoryDatabase& db) { return db.getSynonyms(vocabularyId); }));
}

QCoro::Task<void> HistoryManager::deleteSynonym(qint64 id)
{
    return finished(m_worker->submit([=](HistoryDatabase& db) { db.deleteSynonym(id); }));
}

QCoro::Task<QByteArray> HistoryManager::exportVocabulary()
{
    return finished(m_worker->submit([](HistoryDatabase& db) { return db.exportVocabulary(); }));
}

QCoro::Task<qint64> HistoryManager::importVocabulary(const QByteArray& data)
{
    // The whole document is copied into the job. A failed term leaves the terms imported before it
    // stored, even though the task fails.
    return finished(m_worker->submit([=](HistoryDatabase& db) { return db.importVocabulary(data); }));
}

QCoro::Task<UsageStatistics> HistoryManager::getStatistics()
{
    return finished(m_worker->submit([](HistoryDatabase& db) { return db.getStatistics(); }));
}

QCoro::Task<qint64> HistoryManager::createSnippet(const QString& trigger, const QString& expansion,
                                                  const std::optional<QString>& category,
                                                  const std::optional<QString>& sceneId)
{
    return finished(
        m_worker->submit([=](HistoryDatabase& db) { return db.createSnippet(trigger, expansion, category, sceneId); }));
}

QCoro::Task<void> HistoryManager::updateSnippet(const Snippet& snippet)
{
    return finished(m_worker->submit([=](HistoryDatabase& db) { db.updateSnippet(snippet); }));
}

QCoro::Task<QList<Snippet>> HistoryManager::getSnippets()
{
    return finished(m_worker->submit([](HistoryDatabase& db) { return db.getSnippets(); }));
}

QCoro::Task<QList<Snippet>> HistoryManager::getSnippets(const std::optional<QString>& forScene)
{
    return finished(m_worker->submit([=](HistoryDatabase& db) { return db.getSnippets(forScene); }));
}

QCoro::Task<void> HistoryManager::deleteSnippet(qint64 id)
{
    return finished(m_worker->submit([=](HistoryDatabase& db) { db.deleteSnippet(id); }));
}

QCoro::Task<void> HistoryManager::incrementSnippetUseCount(qint64 id)
{
    return finished(m_worker->submit([=](HistoryDatabase& db) { db.incrementSnippetUseCount(id); }));
}

QCoro::Task<SnippetExpansion> HistoryManager::processSnippets(const QString& text,
                                                              const std::optional<QString>& sceneId)
{
    // The count is the store's next job: the caller has its text without waiting for that commit, and
    // every later call on this store sees the count.
    auto applied = std::make_shared<QList<Snippet>>();
    // The expansion job writes the snippets it applied into the shared list, and the counting job
    // submitted next reads that list. This works only because that job runs after this one.
    QFuture<SnippetExpansion> expansion = m_worker->submit([=](HistoryDatabase& db) {
        SnippetExpansion result = db.expandSnippets(text, sceneId);
        *applied = result.matched;
        return result;
    });
    // Nothing waits for it; its failures are logged.
    static_cast<void>(m_worker->submit([applied](HistoryDatabase& db) { db.countSnippetUses(*applied); }));
    // Only the expansion future is awaited, so the caller's task ends without waiting for the
    // count to commit.
    return finished(std::move(expansion));
}
