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
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <SQLiteCpp/Database.h>
#include <optional>
#include <sqlite3.h>

class Clock;
class SystemLog;

// The history database and every statement run on it, synchronously, on one connection. The connection
// is not shared: one thread at a time may use an object. Failures are thrown unchanged: SQLite::Exception
// for the database, RecordError for records that do not map to rows, std::filesystem::filesystem_error
// for the folder, VocabularyImportError for an unreadable vocabulary document.
class HistoryDatabase {
public:
    static constexpr const char* fileName = "sondrel.sqlite";

    // Opens `folder`/sondrel.sqlite, creating the folder with its parents and the file where missing,
    // and creates the tables and indexes that are missing, in one write.
    HistoryDatabase(const QString& folder, const Clock& clock, SystemLog& log, const QString& localeId);

    ~HistoryDatabase();

    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    // Dictation records, newest first. Saving also counts the phrases of the processed text, in the
    // same transaction.
    void saveRecord(const InputRecord& record);
    QList<InputRecord> getRecords(qint64 limit = 100, qint64 offset = 0);
    QList<InputRecord> getRecords(const QString& sceneId, qint64 limit = 50);
    // Records whose raw or processed text contains `query` literally (ASCII letters in any case).
    QList<InputRecord> searchRecords(const QString& query, qint64 limit = 50);
    void deleteRecord(qint64 id);
    // Records made since the start of today in the clock's time zone.
    qint64 getTodayCount();

    QList<FrequentPhrase> getFrequentPhrases(qint64 limit = 50);
    // The phrases a dictation counts (see PhraseCounting::extractPhrases).
    static QStringList extractPhrases(const QString& text);

    // Adds a term and its synonyms in one transaction and returns the term's id.
    qint64 addVocabulary(const QString& term, const std::optional<QString>& category, qint64 boost = 2,
                         const QStringList& synonyms = {});
    void updateVocabulary(const CustomVocabulary& vocabulary);
    // Writes the term's fields and replaces all of its synonyms by `synonyms`, stored as given, in one
    // transaction: when any part fails, the term and its synonyms stay as they were.
    void updateVocabulary(const CustomVocabulary& vocabulary, const QStringList& synonyms);
    // Newest first.
    QList<CustomVocabulary> getVocabulary();
    // Terms without a category are listed under "other".
    QHash<QString, QList<CustomVocabulary>> getVocabularyByCategory();
    // Deletes the term with its synonyms.
    void deleteVocabulary(qint64 id);
    // Each term in the order added, followed by its synonyms in the order added, all with the term's
    // boost as stored. The list is kept until the vocabulary changes, through this object or any other
    // connection to the file; until then every call returns the same shared list.
    QList<VocabularyKeyword> getAllKeywords();
    void addSynonym(qint64 vocabularyId, const QString& synonym);
    QList<VocabularySynonym> getSynonyms(qint64 vocabularyId);
    void deleteSynonym(qint64 id);

    // The vocabulary document: newest term first, each with its synonyms in the order added.
    QByteArray exportVocabulary();
    // Adds the document's terms that are not stored yet (exact comparison) and returns how many it added;
    // items whose term is empty are left out. When a term fails, the terms before it stay added.
    qint64 importVocabulary(const QByteArray& data);

    UsageStatistics getStatistics();

    qint64 createSnippet(const QString& trigger, const QString& expansion, const std::optional<QString>& category,
                         const std::optional<QString>& sceneId);
    void updateSnippet(const Snippet& snippet);
    // Most used first.
    QList<Snippet> getSnippets();
    // With a scene id, that scene's snippets and those of no scene; without, only those of no scene.
    QList<Snippet> getSnippets(const std::optional<QString>& forScene);
    void deleteSnippet(qint64 id);
    void incrementSnippetUseCount(qint64 id);
    // Applies the snippets of the scene, most used first, each to the text the earlier ones left, and
    // counts the use of each one applied, all in one transaction. A failed count is logged and does not
    // stop the expansion.
    SnippetExpansion processSnippets(const QString& text, const std::optional<QString>& sceneId);
    // The two halves of processSnippets: the expansion alone, and the count of the snippets it applied.
    SnippetExpansion expandSnippets(const QString& text, const std::optional<QString>& sceneId);
    void countSnippetUses(const QList<Snippet>& used);

private:
    struct KeptKeywords {
        // The connection's data version when the list was read.
        qint64 dataVersion = 0;
        QList<VocabularyKeyword> list;
    };

    // Called by SQLite for each row this connection inserts, updates or deletes.
    static void rowChanged(void* self, int operation, const char* database, const char* table, sqlite3_int64 row);
    // Changes when another connection commits a change to the file, never for this connection's own.
    qint64 dataVersion();
    QList<VocabularyKeyword> readAllKeywords();
    void setupDatabase();
    void updateFrequentPhrases(const QString& text);
    void insertSynonym(qint64 vocabularyId, const QString& synonym);
    // Inserts a term and its synonyms inside the caller's transaction.
    qint64 insertVocabulary(const QString& term, const std::optional<QString>& category, qint64 boost,
                            const QStringList& synonyms);
    // Runs a DELETE whose one parameter is a row id, in a write transaction of its own.
    void deleteRow(const char* sql, qint64 id);

    SQLite::Database m_db;
    const Clock& m_clock;
    SystemLog& m_log;
    SnippetExpander m_expander;
    std::optional<KeptKeywords> m_keywords;
};
