#include "services/storage/HistoryDatabase.h"

#include "models/VocabularyExport.h"
#include "platform/Clock.h"
#include "platform/SystemLog.h"
#include "services/JsonFields.h"
#include "services/WholeNumber.h"
#include "services/storage/RecordError.h"
#include "services/storage/StoredDate.h"
#include "services/storage/VocabularyImport.h"

#include <QFile>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <vector>

namespace {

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

// Binds a value in the stored form of its type.
void bindValue(SQLite::Statement& query, int index, qint64 value)
{
    query.bind(index, static_cast<int64_t>(value));
}

void bindValue(SQLite::Statement& query, int index, bool value)
{
    bindValue(query, index, qint64(value ? 1 : 0));
}

void bindValue(SQLite::Statement& query, int index, const QString& value)
{
    query.bind(index, value.toStdString());
}

void bindValue(SQLite::Statement& query, int index, const QDateTime& value)
{
    bindValue(query, index, StoredDate::format(value));
}

// An absent value is NULL.
template <typename T> void bindValue(SQLite::Statement& query, int index, const std::optional<T>& value)
{
    if (value)
        bindValue(query, index, *value);
    else
        query.bind(index);
}

std::string quoted(const char* name)
{
    return std::string("\"") + name + '"';
}

// Reads the columns of a query's current row by name and fails with a decoding error where a value
// does not fit.
class Row {
public:
    Row(SQLite::Statement& query, const char* table) : m_query(query), m_table(table) {}

    std::optional<qint64> optionalInteger(const char* column) const
    {
        const SQLite::Column value = get(column);
        switch (value.getType()) {
        case SQLITE_NULL:
            return std::nullopt;
        case SQLITE_INTEGER:
            return value.getInt64();
        case SQLITE_FLOAT:
            if (const std::optional<qint64> whole = wholeNumber(value.getDouble()))
                return whole;
            break;
        default:
            break;
        }
        fail(column, "not an integer");
    }

    qint64 integer(const char* column) const
    {
        const std::optional<qint64> value = optionalInteger(column);
        if (!value)
            fail(column, "NULL");
        return *value;
    }

    std::optional<QString> optionalText(const char* column) const
    {
        const SQLite::Column value = get(column);
        if (value.isNull())
            return std::nullopt;
        if (!value.isText() && !value.isBlob())
            fail(column, "not text");
        // The bytes are only known once the value has been read.
        const auto* bytes = static_cast<const char*>(value.getBlob());
        return QString::fromUtf8(bytes, value.getBytes());
    }

    QString text(const char* column) const
    {
        std::optional<QString> value = optionalText(column);
        if (!value)
            fail(column, "NULL");
        return std::move(*value);
    }

    QDateTime date(const char* column) const
    {
        const QString stored = text(column);
        const std::optional<QDateTime> value = StoredDate::parse(stored);
        if (!value)
            fail(column, "not a date");
        return *value;
    }

    void read(const char* column, std::optional<qint64>& out) const { out = optionalInteger(column); }
    void read(const char* column, qint64& out) const { out = integer(column); }
    void read(const char* column, bool& out) const { out = integer(column) != 0; }
    void read(const char* column, std::optional<QString>& out) const { out = optionalText(column); }
    void read(const char* column, QString& out) const { out = text(column); }
    void read(const char* column, QDateTime& out) const { out = date(column); }

private:
    // Names are matched as SQLite matches them, without regard to ASCII case: a table made by an older
    // version may spell a column differently.
    SQLite::Column get(const char* column) const
    {
        if (m_names.empty()) {
            for (int index = 0; index < m_query.getColumnCount(); ++index)
                m_names.emplace_back(m_query.getColumnName(index));
        }
        for (size_t index = 0; index < m_names.size(); ++index) {
            if (sqlite3_stricmp(m_names[index].c_str(), column) == 0)
                return m_query.getColumn(static_cast<int>(index));
        }
        fail(column, "no such column");
    }

    [[noreturn]] void fail(const char* column, const char* reason) const
    {
        throw RecordError(RecordError::Kind::Decoding,
                          std::string("Cannot decode column ") + column + " of table " + m_table + ": " + reason);
    }

    SQLite::Statement& m_query;
    const char* m_table;
    // The names of the query's columns, the same for every row.
    mutable std::vector<std::string> m_names;
};

// A record read column by column, each member from the column of its name.
template <typename Record> Record decode(const Row& row)
{
    Record record;
    Record::fields(record, [&row](const char* column, auto& member) { row.read(column, member); });
    return record;
}

template <typename Record> QList<Record> fetchAll(SQLite::Statement& query, const char* table)
{
    const Row row(query, table);
    QList<Record> records;
    while (query.executeStep())
        records.append(decode<Record>(row));
    return records;
}

[[noreturn]] void notFound(const char* table, const std::optional<qint64>& id)
{
    throw RecordError(RecordError::Kind::NotFound, std::string("No row of table ") + table + " has the id " +
                                                       (id ? std::to_string(*id) : std::string("(none)")));
}

// Inserts every member of a record into the column of its name (an absent id lets SQLite choose one)
// and returns the new row's id.
template <typename Record> qint64 insertRecord(SQLite::Database& db, const char* table, const Record& record)
{
    std::string columns;
    std::string parameters;
    Record::fields(record, [&](const char* column, const auto&) {
        columns += (columns.empty() ? "" : ", ") + quoted(column);
        parameters += parameters.empty() ? "?" : ", ?";
    });
    SQLite::Statement insert(db, "INSERT INTO " + quoted(table) + " (" + columns + ") VALUES (" + parameters + ")");
    int index = 0;
    Record::fields(record, [&](const char*, const auto& member) { bindValue(insert, ++index, member); });
    insert.exec();
    return db.getLastInsertRowid();
}

// Rewrites every other column of the row that has the record's id, inside the caller's transaction;
// a record without a row fails.
template <typename Record> void rewriteRecord(SQLite::Database& db, const char* table, const Record& record)
{
    if (!record.id)
        notFound(table, record.id);
    const auto others = [](const char* column) {
        return std::string_view(column) != "id";
    };
    std::string assignments;
    Record::fields(record, [&](const char* column, const auto&) {
        if (others(column))
            assignments += (assignments.empty() ? "" : ", ") + quoted(column) + " = ?";
    });
    SQLite::Statement update(db, "UPDATE " + quoted(table) + " SET " + assignments + " WHERE \"id\" = ?");
    int index = 0;
    Record::fields(record, [&](const char* column, const auto& member) {
        if (others(column))
            bindValue(update, ++index, member);
    });
    bindValue(update, ++index, *record.id);
    if (update.exec() == 0)
        notFound(table, record.id);
}

// The same in a write transaction of its own: a record without a row fails and changes nothing.
template <typename Record> void updateRecord(SQLite::Database& db, const char* table, const Record& record)
{
    SQLite::Transaction write = writeTransaction(db);
    rewriteRecord(db, table, record);
    write.commit();
}

// The whitespace-and-newline set: the Unicode space, line and paragraph separators, U+0009 to U+000D
// and U+0085.
bool separatesWords(QChar c)
{
    const char16_t code = c.unicode();
    if ((code >= 0x09 && code <= 0x0D) || code == 0x20 || code == 0x85)
        return true;
    if (code < 0xA0)
        return false;
    const QChar::Category category = c.category();
    return category == QChar::Separator_Space || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

// Counts user-perceived characters. Below U+0300 every code unit stands alone (white space, which
// could join a pair, never reaches here), so only other text needs the grapheme rules.
class GraphemeCounter {
public:
    qsizetype count(const QString& text)
    {
        bool simple = true;
        for (const QChar c : text)
            simple = simple && c.unicode() < 0x300;
        if (simple)
            return text.size();
        if (!m_iterator) {
            UErrorCode status = U_ZERO_ERROR;
            m_iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            if (U_FAILURE(status))
                return text.size();
        }
        m_text = icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
        m_iterator->setText(m_text);
        qsizetype clusters = 0;
        m_iterator->first();
        while (m_iterator->next() != icu::BreakIterator::DONE)
            ++clusters;
        return clusters;
    }

private:
    std::unique_ptr<icu::BreakIterator> m_iterator;
    icu::UnicodeString m_text;
};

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
    QList<QStringView> words;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || separatesWords(text.at(i))) {
            if (i > start)
                words.append(QStringView(text).mid(start, i - start));
            start = i + 1;
        }
    }

    QStringList phrases;
    GraphemeCounter graphemes;
    const qsizetype longest = std::min<qsizetype>(4, words.size());
    for (qsizetype length = 2; length <= longest; ++length) {
        for (qsizetype first = 0; first + length <= words.size(); ++first) {
            QString phrase = words[first].toString();
            for (qsizetype next = first + 1; next < first + length; ++next) {
                phrase += u' ';
                phrase += words[next];
            }
            // A phrase of at most four code units cannot have more than four characters.
            if (phrase.size() > 4 && graphemes.count(phrase) > 4)
                phrases.append(phrase.toLower());
        }
    }
    return phrases;
}

void HistoryDatabase::updateFrequentPhrases(const QString& text)
{
    // A phrase said n times counts n at once; new phrases are still added in the order first said.
    QStringList phrases;
    QHash<QString, qint64> occurrences;
    for (const QString& phrase : extractPhrases(text)) {
        if (occurrences[phrase]++ == 0)
            phrases.append(phrase);
    }
    if (phrases.isEmpty())
        return;
    SQLite::Statement upsert(m_db, R"(INSERT INTO "frequent_phrases" ("phrase", "count", "lastUsed") VALUES (?, ?, ?) )"
                                   R"(ON CONFLICT("phrase") DO UPDATE SET "count" = "count" + excluded."count", )"
                                   R"("lastUsed" = excluded."lastUsed")");
    bindValue(upsert, 3, m_clock.now());
    for (const QString& phrase : phrases) {
        bindValue(upsert, 1, phrase);
        bindValue(upsert, 2, occurrences.value(phrase));
        upsert.exec();
        upsert.reset();
    }
}

qint64 HistoryDatabase::addVocabulary(const QString& term, const std::optional<QString>& category, qint64 boost,
                                      const QStringList& synonyms)
{
    // One transaction: a failed synonym leaves no half-added term behind.
    SQLite::Transaction write = writeTransaction(m_db);
    const qint64 id = insertRecord(
        m_db, "custom_vocabulary",
        CustomVocabulary{
            .id = std::nullopt, .term = term, .category = category, .boost = boost, .addedAt = m_clock.now()});
    for (const QString& synonym : synonyms)
        insertSynonym(id, synonym);
    write.commit();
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
    qint64 added = 0;
    for (const VocabularyExport::VocabularyExportItem& item : document.vocabulary) {
        SQLite::Statement lookup(m_db, R"(SELECT 1 FROM "custom_vocabulary" WHERE "term" = ? LIMIT 1)");
        bindValue(lookup, 1, item.term);
        if (lookup.executeStep())
            continue;
        addVocabulary(item.term, item.category, item.boost, item.synonyms);
        ++added;
    }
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
