#include "services/storage/HistoryDatabase.h"

#include "models/VocabularyExport.h"
#include "platform/Clock.h"
#include "platform/SystemLog.h"
#include "services/JsonFields.h"
#include "services/storage/PhraseCounting.h"
#include "services/storage/RowMapping.h"
#include "services/storage/VocabularyImport.h"

#include <QFile>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <cstring>
#include <exception>
#include <filesystem>
#include <sqlite3.h>
#include <string>

namespace {

using RowMapping::bindValue;
using RowMapping::fetchAll;
using RowMapping::insertRecord;
using RowMapping::rewriteRecord;
using RowMapping::Row;

constexpr const char* createInputRecords = R"(CREATE TABLE IF NOT EXISTS "input_records" ()"
                                           R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
                                           R"("timestamp" DATETIME NOT NULL, )"
                                           R"("rawTranscription" TEXT NOT NULL, )"
                                           R"("processedText" TEXT NOT NULL, )"
                                           R"("sceneId" TEXT NOT NULL, )"
                                           R"("sceneName" TEXT NOT NULL, )"
                                           R"("appBundleId" TEXT NOT NULL, )"
                                           R"("modelUsed" TEXT NOT NULL, )"
                                           R"("processingTimeMs" INTEGER NOT NULL, )"
                                           R"("userCorrected" BOOLEAN NOT NULL DEFAULT 0, )"
                                           R"("correctedText" TEXT))";

constexpr const char* createFrequentPhrases = R"(CREATE TABLE IF NOT EXISTS "frequent_phrases" ()"
                                              R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
                                              R"("phrase" TEXT NOT NULL UNIQUE, )"
                                              R"("count" INTEGER NOT NULL DEFAULT 1, )"
                                              R"("lastUsed" DATETIME NOT NULL))";

constexpr const char* createCustomVocabulary = R"(CREATE TABLE IF NOT EXISTS "custom_vocabulary" ()"
                                               R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
                                               R"("term" TEXT NOT NULL UNIQUE, )"
                                               R"("category" TEXT, )"
                                               R"("boost" INTEGER NOT NULL DEFAULT 2, )"
                                               R"("addedAt" DATETIME NOT NULL))";

constexpr const char* addBoostColumn =
    R"(ALTER TABLE "custom_vocabulary" ADD COLUMN "boost" INTEGER NOT NULL DEFAULT 2)";

constexpr const char* createVocabularySynonyms =
    R"(CREATE TABLE IF NOT EXISTS "vocabulary_synonyms" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("vocabularyId" INTEGER NOT NULL REFERENCES "custom_vocabulary"("id") ON DELETE CASCADE, )"
    R"("synonym" TEXT NOT NULL, )"
    R"("addedAt" DATETIME NOT NULL))";

constexpr const char* createSnippets = R"(CREATE TABLE IF NOT EXISTS "snippets" ()"
                                       R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
                                       R"("trigger" TEXT NOT NULL UNIQUE, )"
                                       R"("expansion" TEXT NOT NULL, )"
                                       R"("category" TEXT, )"
                                       R"("sceneId" TEXT, )"
                                       R"("useCount" INTEGER NOT NULL DEFAULT 0, )"
                                       R"("createdAt" DATETIME NOT NULL, )"
                                       R"("updatedAt" DATETIME NOT NULL))";

constexpr const char* createIndexes[] = {
    R"(CREATE INDEX IF NOT EXISTS "idx_records_timestamp" ON "input_records"("timestamp"))",
    R"(CREATE INDEX IF NOT EXISTS "idx_records_scene" ON "input_records"("sceneId"))",
    R"(CREATE INDEX IF NOT EXISTS "idx_phrases_count" ON "frequent_phrases"("count"))",
    R"(CREATE INDEX IF NOT EXISTS "idx_snippets_trigger" ON "snippets"("trigger"))",
    R"(CREATE INDEX IF NOT EXISTS "idx_synonyms_vocab" ON "vocabulary_synonyms"("vocabularyId"))",
};

// Connections of other store objects on the same file hold its lock for a few milliseconds at a time;
// waiting for them is better than losing a dictation's record to a busy error.
constexpr int busyTimeoutMs = 5000;

std::string databasePath(const QString& folder)
{
    if (folder.isEmpty()) {
        throw std::filesystem::filesystem_error("No data folder for the history database",
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    }
    const std::filesystem::path directory(QFile::encodeName(folder).toStdString());
    std::filesystem::create_directories(directory);
    return (directory / HistoryDatabase::fileName).string();
}

// Write jobs take the write lock at their start: a transaction that first reads and then writes could
// meet another writer halfway and fail without waiting.
SQLite::Transaction writeTransaction(SQLite::Database& db)
{
    return SQLite::Transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
}

// The same in a write transaction of its own: a record without a row fails and changes nothing.
template <typename Record> void updateRecord(SQLite::Database& db, const char* table, const Record& record)
{
    SQLite::Transaction write = writeTransaction(db);
    rewriteRecord(db, table, record);
    write.commit();
}

} // namespace

HistoryDatabase::HistoryDatabase(const QString& folder, const Clock& clock, SystemLog& log, const QString& localeId)
    : m_db(databasePath(folder), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX), m_clock(clock),
      m_log(log), m_expander(clock, localeId)
{
    m_db.exec("PRAGMA foreign_keys = ON");
    m_db.setBusyTimeout(busyTimeoutMs);
    setupDatabase();
    // Every row this connection changes in the vocabulary drops the kept keywords, whichever call made
    // the change; other connections' commits are caught by the data version.
    sqlite3_update_hook(m_db.getHandle(), &HistoryDatabase::rowChanged, this);
}

HistoryDatabase::~HistoryDatabase()
{
    sqlite3_update_hook(m_db.getHandle(), nullptr, nullptr);
}

void HistoryDatabase::rowChanged(void* self, int, const char*, const char* table, sqlite3_int64)
{
    if (std::strcmp(table, "custom_vocabulary") == 0 || std::strcmp(table, "vocabulary_synonyms") == 0)
        static_cast<HistoryDatabase*>(self)->m_keywords.reset();
}

qint64 HistoryDatabase::dataVersion()
{
    SQLite::Statement version(m_db, "PRAGMA data_version");
    version.executeStep();
    return version.getColumn(0).getInt64();
}

void HistoryDatabase::deleteRow(const char* sql, qint64 id)
{
    SQLite::Transaction write = writeTransaction(m_db);
    SQLite::Statement remove(m_db, sql);
    bindValue(remove, 1, id);
    remove.exec();
    write.commit();
}

void HistoryDatabase::setupDatabase()
{
    SQLite::Transaction write = writeTransaction(m_db);
    m_db.exec(createInputRecords);
    m_db.exec(createFrequentPhrases);
    m_db.exec(createCustomVocabulary);
    bool hasBoost = false;
    SQLite::Statement columns(m_db, R"(PRAGMA table_info("custom_vocabulary"))");
    while (columns.executeStep()) {
        // Column names are ASCII-case-insensitive to SQLite, so "Boost" already is the column.
        hasBoost = hasBoost || sqlite3_stricmp(columns.getColumn("name").getText(), "boost") == 0;
    }
    if (!hasBoost)
        m_db.exec(addBoostColumn);
    m_db.exec(createVocabularySynonyms);
    m_db.exec(createSnippets);
    for (const char* index : createIndexes)
        m_db.exec(index);
    write.commit();
}

void HistoryDatabase::saveRecord(const InputRecord& record)
{
    // One transaction: a record the caller was told failed is not stored, and no phrase is counted
    // without its record.
    SQLite::Transaction write = writeTransaction(m_db);
    insertRecord(m_db, "input_records", record);
    updateFrequentPhrases(record.processedText);
    write.commit();
}

QList<InputRecord> HistoryDatabase::getRecords(qint64 limit, qint64 offset)
{
    SQLite::Statement query(m_db, R"(SELECT * FROM "input_records" ORDER BY "timestamp" DESC, "id" DESC )"
                                  R"(LIMIT ? OFFSET ?)");
    bindValue(query, 1, limit);
    bindValue(query, 2, offset);
    return fetchAll<InputRecord>(query, "input_records");
}

QList<InputRecord> HistoryDatabase::getRecords(const QString& sceneId, qint64 limit)
{
    SQLite::Statement query(m_db, R"(SELECT * FROM "input_records" WHERE "sceneId" = ? )"
                                  R"(ORDER BY "timestamp" DESC, "id" DESC LIMIT ?)");
    bindValue(query, 1, sceneId);
    bindValue(query, 2, limit);
    return fetchAll<InputRecord>(query, "input_records");
}

QList<InputRecord> HistoryDatabase::searchRecords(const QString& query, qint64 limit)
{
    QString escaped = query;
    escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    const QString pattern = QStringLiteral("%") + escaped + QStringLiteral("%");
    SQLite::Statement search(m_db,
                             R"(SELECT * FROM "input_records" )"
                             R"(WHERE "rawTranscription" LIKE ?1 ESCAPE '\' OR "processedText" LIKE ?1 ESCAPE '\' )"
                             R"(ORDER BY "timestamp" DESC, "id" DESC LIMIT ?2)");
    bindValue(search, 1, pattern);
    bindValue(search, 2, limit);
    return fetchAll<InputRecord>(search, "input_records");
}

void HistoryDatabase::deleteRecord(qint64 id)
{
    deleteRow("DELETE FROM input_records WHERE id = ?", id);
}

qint64 HistoryDatabase::getTodayCount()
{
    const QDateTime startOfToday = m_clock.today().startOfDay(m_clock.timeZone());
    SQLite::Statement count(m_db, R"(SELECT COUNT(*) FROM "input_records" WHERE "timestamp" >= ?)");
    bindValue(count, 1, startOfToday);
    count.executeStep();
    return count.getColumn(0).getInt64();
}

QList<FrequentPhrase> HistoryDatabase::getFrequentPhrases(qint64 limit)
{
    SQLite::Statement query(m_db, R"(SELECT * FROM "frequent_phrases" ORDER BY "count" DESC, "id" DESC LIMIT ?)");
    bindValue(query, 1, limit);
    return fetchAll<FrequentPhrase>(query, "frequent_phrases");
}

QStringList HistoryDatabase::extractPhrases(const QString& text)
{
    return PhraseCounting::extractPhrases(text);
}

void HistoryDatabase::updateFrequentPhrases(const QString& text)
{
    PhraseCounting::countPhrases(m_db, m_clock, text);
}

qint64 HistoryDatabase::addVocabulary(const QString& term, const std::optional<QString>& category, qint64 boost,
                                      const QStringList& synonyms)
{
    // One transaction: a failed synonym leaves no half-added term behind.
    SQLite::Transaction write = writeTransaction(m_db);
    const qint64 id = insertVocabulary(term, category, boost, synonyms);
    write.commit();
    return id;
}

qint64 HistoryDatabase::insertVocabulary(const QString& term, const std::optional<QString>& category, qint64 boost,
                                         const QStringList& synonyms)
{
    const qint64 id = insertRecord(
        m_db, "custom_vocabulary",
        CustomVocabulary{
            .id = std::nullopt, .term = term, .category = category, .boost = boost, .addedAt = m_clock.now()});
    for (const QString& synonym : synonyms)
        insertSynonym(id, synonym);
    return id;
}

void HistoryDatabase::updateVocabulary(const CustomVocabulary& vocabulary)
{
    updateRecord(m_db, "custom_vocabulary", vocabulary);
}

void HistoryDatabase::updateVocabulary(const CustomVocabulary& vocabulary, const QStringList& synonyms)
{
    // One transaction: a refused term keeps its synonyms, and a failed synonym leaves the old ones.
    SQLite::Transaction write = writeTransaction(m_db);
    rewriteRecord(m_db, "custom_vocabulary", vocabulary);
    SQLite::Statement clear(m_db, R"(DELETE FROM "vocabulary_synonyms" WHERE "vocabularyId" = ?)");
    bindValue(clear, 1, *vocabulary.id);
    clear.exec();
    for (const QString& synonym : synonyms)
        insertSynonym(*vocabulary.id, synonym);
    write.commit();
}

QList<CustomVocabulary> HistoryDatabase::getVocabulary()
{
    SQLite::Statement query(m_db, R"(SELECT * FROM "custom_vocabulary" ORDER BY "addedAt" DESC, "id" DESC)");
    return fetchAll<CustomVocabulary>(query, "custom_vocabulary");
}

QHash<QString, QList<CustomVocabulary>> HistoryDatabase::getVocabularyByCategory()
{
    QHash<QString, QList<CustomVocabulary>> groups;
    for (CustomVocabulary& term : getVocabulary()) {
        const QString key = term.category.value_or(QStringLiteral("other"));
        groups[key].append(std::move(term));
    }
    return groups;
}

void HistoryDatabase::deleteVocabulary(qint64 id)
{
    deleteRow("DELETE FROM custom_vocabulary WHERE id = ?", id);
}

QList<VocabularyKeyword> HistoryDatabase::getAllKeywords()
{
    // Read before the keywords: a commit in between only makes the next call read them again.
    const qint64 version = dataVersion();
    if (m_keywords && m_keywords->dataVersion == version)
        return m_keywords->list;
    QList<VocabularyKeyword> keywords = readAllKeywords();
    m_keywords = KeptKeywords{version, keywords};
    return keywords;
}

QList<VocabularyKeyword> HistoryDatabase::readAllKeywords()
{
    // One statement, so the list reflects one state of the database.
    SQLite::Statement query(m_db, R"(SELECT v."id", v."term", v."boost", s."synonym" )"
                                  R"(FROM "custom_vocabulary" v )"
                                  R"(LEFT JOIN "vocabulary_synonyms" s ON s."vocabularyId" = v."id" )"
                                  R"(ORDER BY v."id", s."id")");
    QList<VocabularyKeyword> keywords;
    std::optional<qint64> currentTerm;
    const Row row(query, "custom_vocabulary");
    while (query.executeStep()) {
        const qint64 id = row.integer("id");
        const qint64 boost = row.integer("boost");
        if (id != currentTerm) {
            keywords.append({row.text("term"), boost});
            currentTerm = id;
        }
        if (std::optional<QString> synonym = row.optionalText("synonym"))
            keywords.append({std::move(*synonym), boost});
    }
    return keywords;
}

void HistoryDatabase::addSynonym(qint64 vocabularyId, const QString& synonym)
{
    SQLite::Transaction write = writeTransaction(m_db);
    insertSynonym(vocabularyId, synonym);
    write.commit();
}

void HistoryDatabase::insertSynonym(qint64 vocabularyId, const QString& synonym)
{
    // A synonym without a character would go out as a keyword of nothing: never stored.
    if (synonym.trimmed().isEmpty())
        return;
    insertRecord(m_db, "vocabulary_synonyms",
                 VocabularySynonym{
                     .id = std::nullopt, .vocabularyId = vocabularyId, .synonym = synonym, .addedAt = m_clock.now()});
}

QList<VocabularySynonym> HistoryDatabase::getSynonyms(qint64 vocabularyId)
{
    SQLite::Statement query(m_db, R"(SELECT * FROM "vocabulary_synonyms" WHERE "vocabularyId" = ? ORDER BY "id")");
    bindValue(query, 1, vocabularyId);
    return fetchAll<VocabularySynonym>(query, "vocabulary_synonyms");
}

void HistoryDatabase::deleteSynonym(qint64 id)
{
    deleteRow("DELETE FROM vocabulary_synonyms WHERE id = ?", id);
}

QByteArray HistoryDatabase::exportVocabulary()
{
    VocabularyExport document;
    for (const CustomVocabulary& term : getVocabulary()) {
        QStringList synonyms;
        for (const VocabularySynonym& synonym : getSynonyms(term.id.value_or(0)))
            synonyms.append(synonym.synonym);
        document.vocabulary.append({term.term, term.category, term.boost, synonyms});
    }
    document.version = 1;
    document.exportedAt = m_clock.now();
    // Pretty-printed; nlohmann::json keeps object members sorted by key. A solidus only ever stands
    // inside a JSON string, so escaping every one of them is safe.
    QByteArray bytes = QByteArray::fromStdString(JsonFields::value(document).dump(2));
    bytes.replace("/", "\\/");
    return bytes;
}

qint64 HistoryDatabase::importVocabulary(const QByteArray& data)
{
    const VocabularyExport document = decodeVocabularyImport(data);
    // One commit for the whole document: committing term by term held the file's write lock back to back
    // for as long as the import ran, and the other stores on the file (a dictation's record save among
    // them) gave up after their busy time-out. Each term is a savepoint of its own, so a refused term
    // leaves none of its own rows behind.
    SQLite::Transaction write = writeTransaction(m_db);
    qint64 added = 0;
    bool inTerm = false;
    try {
        for (const VocabularyExport::VocabularyExportItem& item : document.vocabulary) {
            // A term of nothing would go out as an empty keyword, so it is left out; the rest of a file
            // that holds one (the export of a store that kept such a term) is still worth importing.
            if (item.term.isEmpty())
                continue;
            SQLite::Statement lookup(m_db, R"(SELECT 1 FROM "custom_vocabulary" WHERE "term" = ? LIMIT 1)");
            bindValue(lookup, 1, item.term);
            if (lookup.executeStep())
                continue;
            m_db.exec("SAVEPOINT importedTerm");
            inTerm = true;
            insertVocabulary(item.term, item.category, item.boost, item.synonyms);
            m_db.exec("RELEASE importedTerm");
            inTerm = false;
            ++added;
        }
    } catch (...) {
        // Whatever failed, the lookup or the add, every term before it stays imported. SQLite rolls the
        // whole transaction back by itself on some errors (a full disk, for one): then nothing is left.
        const std::exception_ptr failure = std::current_exception();
        if (sqlite3_get_autocommit(m_db.getHandle()) == 0) {
            if (inTerm)
                m_db.exec("ROLLBACK TO importedTerm");
            write.commit();
        }
        std::rethrow_exception(failure);
    }
    write.commit();
    return added;
}

UsageStatistics HistoryDatabase::getStatistics()
{
    SQLite::Transaction read(m_db, SQLite::TransactionBehavior::DEFERRED);
    UsageStatistics statistics;
    SQLite::Statement count(m_db, R"(SELECT COUNT(*) FROM "input_records")");
    count.executeStep();
    statistics.totalInputs = count.getColumn(0).getInt64();

    SQLite::Statement average(m_db, "SELECT AVG(processingTimeMs) FROM input_records");
    average.executeStep();
    statistics.averageProcessingTimeMs = average.getColumn(0).isNull() ? 0.0 : average.getColumn(0).getDouble();

    SQLite::Statement scenes(m_db, "SELECT sceneName, COUNT(*) as count\nFROM input_records\n"
                                   "GROUP BY sceneName\nORDER BY count DESC");
    const Row row(scenes, "input_records");
    while (scenes.executeStep()) {
        statistics.sceneUsage.insert(row.text("sceneName"), row.integer("count"));
    }
    read.commit();
    return statistics;
}

qint64 HistoryDatabase::createSnippet(const QString& trigger, const QString& expansion,
                                      const std::optional<QString>& category, const std::optional<QString>& sceneId)
{
    const QDateTime now = m_clock.now();
    SQLite::Transaction write = writeTransaction(m_db);
    const qint64 id = insertRecord(m_db, "snippets",
                                   Snippet{.id = std::nullopt,
                                           .trigger = trigger,
                                           .expansion = expansion,
                                           .category = category,
                                           .sceneId = sceneId,
                                           .useCount = 0,
                                           .createdAt = now,
                                           .updatedAt = now});
    write.commit();
    return id;
}

void HistoryDatabase::updateSnippet(const Snippet& snippet)
{
    Snippet changed = snippet;
    changed.updatedAt = m_clock.now();
    updateRecord(m_db, "snippets", changed);
}

QList<Snippet> HistoryDatabase::getSnippets()
{
    SQLite::Statement query(m_db, R"(SELECT * FROM "snippets" ORDER BY "useCount" DESC, "id")");
    return fetchAll<Snippet>(query, "snippets");
}

QList<Snippet> HistoryDatabase::getSnippets(const std::optional<QString>& forScene)
{
    if (!forScene) {
        SQLite::Statement query(m_db, R"(SELECT * FROM "snippets" WHERE "sceneId" IS NULL )"
                                      R"(ORDER BY "useCount" DESC, "id")");
        return fetchAll<Snippet>(query, "snippets");
    }
    SQLite::Statement query(m_db, R"(SELECT * FROM "snippets" WHERE "sceneId" = ? OR "sceneId" IS NULL )"
                                  R"(ORDER BY "useCount" DESC, "id")");
    bindValue(query, 1, *forScene);
    return fetchAll<Snippet>(query, "snippets");
}

void HistoryDatabase::deleteSnippet(qint64 id)
{
    deleteRow("DELETE FROM snippets WHERE id = ?", id);
}

void HistoryDatabase::incrementSnippetUseCount(qint64 id)
{
    SQLite::Transaction write = writeTransaction(m_db);
    SQLite::Statement increment(m_db, "UPDATE snippets SET useCount = useCount + 1, updatedAt = ? WHERE id = ?");
    bindValue(increment, 1, m_clock.now());
    bindValue(increment, 2, id);
    increment.exec();
    write.commit();
}

SnippetExpansion HistoryDatabase::processSnippets(const QString& text, const std::optional<QString>& sceneId)
{
    SnippetExpansion expansion = expandSnippets(text, sceneId);
    countSnippetUses(expansion.matched);
    return expansion;
}

SnippetExpansion HistoryDatabase::expandSnippets(const QString& text, const std::optional<QString>& sceneId)
{
    SnippetExpansion expansion;
    expansion.result = m_expander.expand(text, getSnippets(sceneId),
                                         [&](const Snippet& snippet) { expansion.matched.append(snippet); });
    return expansion;
}

void HistoryDatabase::countSnippetUses(const QList<Snippet>& used)
{
    QList<qint64> ids;
    for (const Snippet& snippet : used) {
        if (snippet.id)
            ids.append(*snippet.id);
    }
    if (ids.isEmpty())
        return;
    // The count is bookkeeping; losing the user's dictation over it would be far worse. One commit for
    // all the dictation's snippets; a refused count leaves the others counted.
    const auto logFailure = [this](qint64 id, const std::exception& error) {
        m_log.write(QStringLiteral("[HistoryManager] Could not count the use of snippet %1: %2")
                        .arg(id)
                        .arg(QString::fromUtf8(error.what())));
    };
    // The ids neither counted for good nor logged yet.
    QList<qint64> pending = ids;
    try {
        SQLite::Transaction write = writeTransaction(m_db);
        SQLite::Statement increment(m_db, "UPDATE snippets SET useCount = useCount + 1, updatedAt = ? WHERE id = ?");
        bindValue(increment, 1, m_clock.now());
        for (const qint64 id : ids) {
            bindValue(increment, 2, id);
            try {
                increment.exec();
            } catch (const SQLite::Exception& error) {
                logFailure(id, error);
                pending.removeOne(id);
            }
            // A failed step leaves its error for the reset to repeat; it is logged already.
            increment.tryReset();
        }
        write.commit();
        pending.clear();
    } catch (const std::exception& error) {
        // The transaction is undone as a whole.
        for (const qint64 id : pending)
            logFailure(id, error);
    }
}
