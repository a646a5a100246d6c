/*
 * Tests the schema `HistoryDatabase` writes and how it treats files already on disk. A second, raw
 * connection reads `sqlite_master` in rowid order, and the rows are compared with the expected DDL
 * text one for one. Further tests cover reopening without changing a byte, adding a missing boost
 * column, refusing a non-database file or a plain file where the folder should be, and creating
 * missing parent folders. They also cover cascading synonym deletes from another connection, ids
 * that are not reused after deletion, and a decoding error for an unreadable stored date.
 */
#include "StoreFixture.h"
#include "services/storage/RecordError.h"

#include <QFile>

#include <filesystem>

namespace {

// One row of `sqlite_master`. The defaulted equality and the stream operator let gtest compare
// whole vectors and print the rows that differ.
struct MasterRow {
    std::string type;
    std::string name;
    std::string sql;

    friend bool operator==(const MasterRow&, const MasterRow&) = default;
    friend std::ostream& operator<<(std::ostream& out, const MasterRow& row)
    {
        return out << row.type << ' ' << row.name << ": " << row.sql;
    }
};

// Rowid order follows creation order. Automatic indexes made for UNIQUE columns have a null `sql`,
// which becomes "(none)" so every field stays a comparable string.
std::vector<MasterRow> schemaOf(SQLite::Database& db)
{
    std::vector<MasterRow> rows;
    SQLite::Statement query(db, "SELECT type, name, sql FROM sqlite_master ORDER BY rowid");
    while (query.executeStep()) {
        rows.push_back({query.getColumn(0).getString(), query.getColumn(1).getString(),
                        query.getColumn(2).isNull() ? "(none)" : query.getColumn(2).getString()});
    }
    return rows;
}

// Uses `EXPECT` rather than `ASSERT` because a helper returning a value cannot use `ASSERT`. A
// file that fails to open records a failure, and the test carries on.
QByteArray contentsOf(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

class HistoryDatabaseSchemaTest : public StoreFixture {};

} // namespace

TEST_F(HistoryDatabaseSchemaTest, NewFileGetsTheFiveTablesAndIndexesInOrder)
{
    SQLite::Database db = rawConnection();
    // `sqlite_sequence` appears right after the first AUTOINCREMENT table. Each UNIQUE column adds
    // an automatic index directly after its table, and `vocabulary_synonyms` has none. The named
    // indexes follow all of the tables.
    const std::vector<MasterRow> expected = {
        {"table", "input_records",
         R"(CREATE TABLE "input_records" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "timestamp" DATETIME NOT NULL, )"
         R"("rawTranscription" TEXT NOT NULL, "processedText" TEXT NOT NULL, "sceneId" TEXT NOT NULL, )"
         R"("sceneName" TEXT NOT NULL, "appBundleId" TEXT NOT NULL, "modelUsed" TEXT NOT NULL, )"
         R"("processingTimeMs" INTEGER NOT NULL, "userCorrected" BOOLEAN NOT NULL DEFAULT 0, "correctedText" TEXT))"},
        {"table", "sqlite_sequence", "CREATE TABLE sqlite_sequence(name,seq)"},
        {"table", "frequent_phrases",
         R"(CREATE TABLE "frequent_phrases" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "phrase" TEXT NOT NULL UNIQUE, )"
         R"("count" INTEGER NOT NULL DEFAULT 1, "lastUsed" DATETIME NOT NULL))"},
        {"index", "sqlite_autoindex_frequent_phrases_1", "(none)"},
        {"table", "custom_vocabulary",
         R"(CREATE TABLE "custom_vocabulary" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "term" TEXT NOT NULL UNIQUE, )"
         R"("category" TEXT, "boost" INTEGER NOT NULL DEFAULT 2, "addedAt" DATETIME NOT NULL))"},
        {"index", "sqlite_autoindex_custom_vocabulary_1", "(none)"},
        {"table", "vocabulary_synonyms",
         R"(CREATE TABLE "vocabulary_synonyms" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
         R"("vocabularyId" INTEGER NOT NULL REFERENCES "custom_vocabulary"("id") ON DELETE CASCADE, )"
         R"("synonym" TEXT NOT NULL, "addedAt" DATETIME NOT NULL))"},
        {"table", "snippets",
         R"(CREATE TABLE "snippets" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "trigger" TEXT NOT NULL UNIQUE, )"
         R"("expansion" TEXT NOT NULL, "category" TEXT, "sceneId" TEXT, "useCount" INTEGER NOT NULL DEFAULT 0, )"
         R"("createdAt" DATETIME NOT NULL, "updatedAt" DATETIME NOT NULL))"},
        {"index", "sqlite_autoindex_snippets_1", "(none)"},
        {"index", "idx_records_timestamp", R"(CREATE INDEX "idx_records_timestamp" ON "input_records"("timestamp"))"},
        {"index", "idx_records_scene", R"(CREATE INDEX "idx_records_scene" ON "input_records"("sceneId"))"},
        {"index", "idx_phrases_count", R"(CREATE INDEX "idx_phrases_count" ON "frequent_phrases"("count"))"},
        {"index", "idx_snippets_trigger", R"(CREATE INDEX "idx_snippets_trigger" ON "snippets"("trigger"))"},
        {"index", "idx_synonyms_vocab",
         R"(CREATE INDEX "idx_synonyms_vocab" ON "vocabulary_synonyms"("vocabularyId"))"},
    };
    EXPECT_EQ(schemaOf(db), expected);
    // The file keeps SQLite's default rollback journal in delete mode rather than switching to
    // WAL.
    EXPECT_EQ(db.execAndGet("PRAGMA journal_mode").getString(), "delete");
}

TEST_F(HistoryDatabaseSchemaTest, ReopeningAFullSchemaChangesNothingInTheFile)
{
    store().addVocabulary("Qt", std::nullopt, 4, {"cute"});
    // Closing the store before the snapshot leaves the file settled, so any byte change afterwards
    // comes from the second open.
    m_store.reset();
    const QByteArray before = contentsOf(databasePath());

    HistoryDatabase again(folder(), clock, log, "en_US");
    // Identical bytes show that opening an up-to-date schema writes nothing. The synonym "cute"
    // reads back with its term's boost of 4.
    EXPECT_EQ(contentsOf(databasePath()), before);
    EXPECT_EQ(again.getAllKeywords(), (QList<VocabularyKeyword>{{"Qt", 4}, {"cute", 4}}));
}

TEST_F(HistoryDatabaseSchemaTest, VocabularyWithoutBoostIsUpgradedAndItsRowsReadTwo)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    {
        // The inner scope closes this connection before the store opens the file.
        SQLite::Database old(databasePath(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        old.exec(R"(CREATE TABLE "custom_vocabulary" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
                 R"("term" TEXT NOT NULL UNIQUE, "category" TEXT, "addedAt" DATETIME NOT NULL))");
        old.exec(R"(INSERT INTO custom_vocabulary (term, category, addedAt) VALUES ('Kubernetes', 'tech', )"
                 R"('2025-01-02 03:04:05.678'))");
    }

    const QList<CustomVocabulary> terms = store().getVocabulary();
    ASSERT_EQ(terms.size(), 1);
    EXPECT_EQ(terms[0].term, "Kubernetes");
    // The missing column is filled with the default of 2 for the row that already existed.
    EXPECT_EQ(terms[0].boost, 2);
    EXPECT_EQ(terms[0].addedAt, utc(2025, 1, 2, 3, 4, 5, 678));
    const qint64 added = store().addVocabulary("Docker", std::nullopt);
    EXPECT_EQ(store().getAllKeywords(), (QList<VocabularyKeyword>{{"Kubernetes", 2}, {"Docker", 2}}));
    // AUTOINCREMENT continues from the old row's id of 1, so Docker gets id 2.
    EXPECT_EQ(added, 2);
}

// SQLite compares column names without regard to ASCII case, so a column spelled "Boost" is the boost
// column; adding another would fail the open with "duplicate column name".
TEST_F(HistoryDatabaseSchemaTest, BoostColumnInOtherLetterCaseIsRecognised)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    {
        SQLite::Database old(databasePath(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        old.exec(R"(CREATE TABLE "custom_vocabulary" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
                 R"("term" TEXT NOT NULL UNIQUE, "category" TEXT, "Boost" INTEGER NOT NULL DEFAULT 2, )"
                 R"("addedAt" DATETIME NOT NULL))");
        old.exec(
            R"(INSERT INTO custom_vocabulary (term, Boost, addedAt) VALUES ('gRPC', 5, '2025-01-02 03:04:05.678'))");
    }

    // The boost of 5 is read through the "Boost" column, proving no second column was added.
    EXPECT_EQ(store().getAllKeywords(), (QList<VocabularyKeyword>{{"gRPC", 5}}));
    EXPECT_EQ(store().getVocabulary().value(0).boost, 5);
}

TEST_F(HistoryDatabaseSchemaTest, FileThatIsNotADatabaseFailsAndIsLeftAsItWas)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    // Repeated plain text gives a file of a realistic size whose header is not SQLite's.
    const QByteArray notes = QByteArray("These are my notes, not a database.\n").repeated(200);
    {
        QFile file(QString::fromStdString(databasePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(notes);
    }

    try {
        store();
        FAIL() << "opened a file that is not a database";
    } catch (const SQLite::Exception& error) {
        EXPECT_EQ(error.getErrorCode(), SQLITE_NOTADB);
    }
    // Neither the file's bytes nor its folder change, so no journal or replacement database is
    // left behind.
    EXPECT_EQ(contentsOf(databasePath()), notes);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"sondrel.sqlite"});
}

TEST_F(HistoryDatabaseSchemaTest, PlainFileWhereTheFolderBelongsFailsAndCreatesNoDatabase)
{
    {
        // A plain file takes the folder's name, so creating the folder must fail.
        QFile file(folder());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("in the way");
    }

    EXPECT_THROW(store(), std::filesystem::filesystem_error);
    // Only the blocking file remains in the parent, and it is still a file rather than a folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Sondrel"});
    EXPECT_TRUE(QFileInfo(folder()).isFile());
}

TEST_F(HistoryDatabaseSchemaTest, MissingParentFoldersAreCreatedAndAnExistingFolderIsFine)
{
    const QString nested = m_dir.filePath("data/deeper/Sondrel");
    // The parent folders "data" and "deeper" are missing and are created here. Opening a second
    // time on the existing folder must also succeed.
    HistoryDatabase first(nested, clock, log, "en_US");
    first.addSynonym(first.addVocabulary("nested", std::nullopt), "nest");
    HistoryDatabase second(nested, clock, log, "en_US");
    // Two keywords means the term and its synonym.
    EXPECT_EQ(second.getAllKeywords().size(), 2);
}

TEST_F(HistoryDatabaseSchemaTest, DeletingATermDeletesItsSynonymsOnEveryConnection)
{
    const qint64 kept = store().addVocabulary("kept", std::nullopt, 2, {"k"});
    const qint64 gone = store().addVocabulary("gone", std::nullopt, 2, {"g1", "g2"});

    HistoryDatabase other(folder(), clock, log, "en_US");
    // The delete runs on a separate connection. Because SQLite enables foreign keys per
    // connection, a working cascade there shows each connection turns them on.
    other.deleteVocabulary(gone);

    EXPECT_EQ(count("vocabulary_synonyms"), 1);
    EXPECT_EQ(store().getSynonyms(kept).size(), 1);
    EXPECT_TRUE(store().getSynonyms(gone).isEmpty());
}

TEST_F(HistoryDatabaseSchemaTest, IdsOfDeletedRowsAreNeverReused)
{
    const qint64 first = store().createSnippet("one", "1", std::nullopt, std::nullopt);
    const qint64 second = store().createSnippet("two", "2", std::nullopt, std::nullopt);
    // Deleting the highest id and reopening would let a plain rowid reuse it. AUTOINCREMENT keeps
    // the highest id in `sqlite_sequence`, so with ids 1 and 2 the next is 3.
    store().deleteSnippet(second);
    m_store.reset();

    EXPECT_EQ(store().createSnippet("three", "3", std::nullopt, std::nullopt), second + 1);
    EXPECT_EQ(first + 1, second);
}

TEST_F(HistoryDatabaseSchemaTest, RowThatDoesNotFitItsRecordFailsTheRead)
{
    store().createSnippet("ok", "fine", std::nullopt, std::nullopt);
    // A raw insert bypasses the store's own date formatting and stores text that cannot be parsed
    // as a date.
    exec("INSERT INTO snippets (trigger, expansion, useCount, createdAt, updatedAt) "
         "VALUES ('bad', 'x', 0, 'last tuesday', '2025-01-01 00:00:00.000')");

    try {
        store().getSnippets();
        FAIL() << "decoded a row with an unreadable date";
    } catch (const RecordError& error) {
        EXPECT_EQ(error.kind(), RecordError::Kind::Decoding);
        // The whole read fails rather than skipping the row, and the message names the failing
        // column.
        EXPECT_NE(std::string(error.what()).find("createdAt"), std::string::npos);
    }
}
