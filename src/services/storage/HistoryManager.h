#pragma once

#include "models/CustomVocabulary.h"
#include "models/FrequentPhrase.h"
#include "models/InputRecord.h"
#include "models/Snippet.h"
#include "models/SnippetExpansion.h"
#include "models/UsageStatistics.h"
#include "models/VocabularyKeyword.h"
#include "models/VocabularySynonym.h"
#include "services/storage/SnippetExpander.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class Clock;
class DatabaseWorker;
class SystemLog;

// The history store: dictation records, frequent phrases, vocabulary with synonyms, snippets and their
// expansion, in Sondrel/sondrel.sqlite of the user's data folder.
//
// Each object has its own connection, used only on its own worker thread, which runs the object's jobs
// one at a time in the order they were asked for. Every operation returns a task that resumes on the
// caller's thread (which needs a running event loop) once its job has finished. Several objects may be
// open on one file; a lock held by another is waited for up to 5 seconds.
//
// Failures are thrown unchanged when the task is awaited: SQLite::Exception (with SQLite's message,
// result code and extended code) for the database, RecordError for a record without a row or a row
// that does not fit its record, std::filesystem::filesystem_error when the folder cannot be made,
// VocabularyImportError, in the user's words, for an unreadable vocabulary document.
//
// Nothing waits for the store's thread on the caller's side: the store is opened as the thread's first
// job, and destroying the object returns at once while the thread still does the jobs already asked
// for; their tasks still finish, and nothing resumes into the destroyed object.
class HistoryManager {
public:
    // Starts opening the store, creating folders, file, tables and indexes as needed, and returns at
    // once. A failure to open is thrown by opened() and by every operation. `clock` and `log` must
    // outlive the jobs, which may run after the object is gone (see waitForClosedStores).
    // `localeId` names the locale of the snippet date variables.
    explicit HistoryManager(const Clock& clock, SystemLog& log, const QString& databaseFolder = defaultDatabaseFolder(),
                            const QString& localeId = SnippetExpander::environmentLocaleId());
    virtual ~HistoryManager();

    HistoryManager(const HistoryManager&) = delete;
    HistoryManager& operator=(const HistoryManager&) = delete;

    // "Sondrel" in the XDG data folder; empty when the platform names none.
    static QString defaultDatabaseFolder();

    // Waits until every destroyed store has done its remaining jobs and closed its file, at most
    // `timeout`, and tells whether all have: for tests. The program's end waits for them as for all
    // its background work (BackgroundThreads::end), before the clock and log the jobs use go.
    static bool waitForClosedStores(std::chrono::milliseconds timeout);

    // Finishes once the store is open; throws what opening threw: std::filesystem::filesystem_error
    // when the folder cannot be made, SQLite::Exception when the file cannot be opened or set up.
    [[nodiscard]] virtual QCoro::Task<void> opened();

    // Stores the record and counts the phrases of its processed text, in one transaction. The caller's
    // record keeps its absent id.
    [[nodiscard]] virtual QCoro::Task<void> saveRecord(const InputRecord& record);
    // Newest first.
    [[nodiscard]] virtual QCoro::Task<QList<InputRecord>> getRecords(qint64 limit = 100, qint64 offset = 0);
    [[nodiscard]] virtual QCoro::Task<QList<InputRecord>> getRecords(const QString& sceneId, qint64 limit = 50);
    // Records whose raw or processed text contains `query` literally (ASCII letters in any case).
    [[nodiscard]] virtual QCoro::Task<QList<InputRecord>> searchRecords(const QString& query, qint64 limit = 50);
    [[nodiscard]] virtual QCoro::Task<void> deleteRecord(qint64 id);
    // Records made since the start of today in the user's time zone.
    [[nodiscard]] virtual QCoro::Task<qint64> getTodayCount();

    // Most counted first.
    [[nodiscard]] virtual QCoro::Task<QList<FrequentPhrase>> getFrequentPhrases(qint64 limit = 50);

    // Adds a term with its synonyms, in one transaction, and returns its id. A term already stored
    // (exact comparison) fails on the UNIQUE constraint.
    [[nodiscard]] virtual QCoro::Task<qint64> addVocabulary(const QString& term, const std::optional<QString>& category,
                                                            qint64 boost = 2, const QStringList& synonyms = {});
    [[nodiscard]] virtual QCoro::Task<void> updateVocabulary(const CustomVocabulary& vocabulary);
    // Writes the term's fields and replaces all of its synonyms by `synonyms`, in one transaction: a
    // failure changes neither.
    [[nodiscard]] virtual QCoro::Task<void> updateVocabulary(const CustomVocabulary& vocabulary,
                                                             const QStringList& synonyms);
    // Newest first.
    [[nodiscard]] virtual QCoro::Task<QList<CustomVocabulary>> getVocabulary();
    // Terms without a category are listed under "other".
    [[nodiscard]] virtual QCoro::Task<QHash<QString, QList<CustomVocabulary>>> getVocabularyByCategory();
    // Deletes the term with its synonyms.
    [[nodiscard]] virtual QCoro::Task<void> deleteVocabulary(qint64 id);
    // Each term in the order added, followed by its synonyms in the order added, all with the term's
    // boost as stored; nothing filtered, merged or clamped.
    [[nodiscard]] virtual QCoro::Task<QList<VocabularyKeyword>> getAllKeywords();
    // A synonym of only blanks, or none, is not stored (here, nor by addVocabulary, updateVocabulary and
    // importVocabulary).
    [[nodiscard]] virtual QCoro::Task<void> addSynonym(qint64 vocabularyId, const QString& synonym);
    // In the order added.
    [[nodiscard]] virtual QCoro::Task<QList<VocabularySynonym>> getSynonyms(qint64 vocabularyId);
    [[nodiscard]] virtual QCoro::Task<void> deleteSynonym(qint64 id);

    // The vocabulary as a JSON document (see VocabularyExport).
    [[nodiscard]] virtual QCoro::Task<QByteArray> exportVocabulary();
    // Adds the document's terms not stored yet and returns how many it added. An unreadable document
    // stores nothing.
    [[nodiscard]] virtual QCoro::Task<qint64> importVocabulary(const QByteArray& data);

    [[nodiscard]] virtual QCoro::Task<UsageStatistics> getStatistics();

    // Returns the new snippet's id. A trigger already stored (exact comparison) fails on the UNIQUE
    // constraint.
    [[nodiscard]] virtual QCoro::Task<qint64> createSnippet(const QString& trigger, const QString& expansion,
                                                            const std::optional<QString>& category,
                                                            const std::optional<QString>& sceneId);
    // Writes every field, the use count included, and moves updatedAt to now.
    [[nodiscard]] virtual QCoro::Task<void> updateSnippet(const Snippet& snippet);
    // Most used first.
    [[nodiscard]] virtual QCoro::Task<QList<Snippet>> getSnippets();
    // With a scene id, that scene's snippets and those of no scene; without, only those of no scene.
    [[nodiscard]] virtual QCoro::Task<QList<Snippet>> getSnippets(const std::optional<QString>& forScene);
    [[nodiscard]] virtual QCoro::Task<void> deleteSnippet(qint64 id);
    [[nodiscard]] virtual QCoro::Task<void> incrementSnippetUseCount(qint64 id);
    // Replaces the triggers of the scene's snippets (see getSnippets(forScene)) where they stand as whole
    // words, ignoring case, by their expansions with the date variables filled in, and counts the use of
    // each snippet applied, in one transaction. The task finishes with the expansion; the count is the
    // store's next job, which nothing waits for, and every later call on this store sees it. A count that
    // cannot be written is logged and does not fail the expansion.
    [[nodiscard]] virtual QCoro::Task<SnippetExpansion> processSnippets(const QString& text,
                                                                        const std::optional<QString>& sceneId);

private:
    std::unique_ptr<DatabaseWorker> m_worker;
};
