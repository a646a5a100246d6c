/*
 * Checks how the store writes its vocabulary out as a JSON document and reads such a document back
 * in, using the fixture's store, fake clock and plain connection. Export tests set the clock and
 * compare either the parsed JSON or the exact text. Import tests build documents from a second
 * store's export or from the document helper, then check the count importVocabulary returns and
 * what getVocabulary, getAllKeywords and the raw tables hold afterwards. Failure tests plant
 * triggers or a view through the plain connection so that one write or one read fails partway. Two
 * parameterised suites at the end list accepted documents with the term each must store, and
 * rejected documents with the message each must give.
 */
#include "models/VocabularyExport.h"

#include "StoreFixture.h"
#include "services/PlatformError.h"
#include "services/storage/VocabularyImport.h"

#include <QFile>
#include <QtEndian>

#include <nlohmann/json.hpp>

namespace {

class VocabularyExportTest : public StoreFixture {
protected:
    // Only the term texts, so expectations compare plain lists; the order is getVocabulary's,
    // which the tests expect to be newest first.
    QStringList terms()
    {
        QStringList result;
        for (const CustomVocabulary& term : store().getVocabulary())
            result.append(term.term);
        return result;
    }

    // The items are spliced between the brackets as raw bytes, so callers pass comma-separated
    // object text; the date and version are valid and fixed, leaving the items as the only thing a
    // test varies.
    QByteArray document(const QByteArray& items)
    {
        return R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 1, "vocabulary": [)" + items + "]}";
    }
};

} // namespace

TEST_F(VocabularyExportTest, AnEmptyStoreExportsAnEmptyList)
{
    // The 789 ms are there to show that exportedAt drops the fraction: the expected date ends at
    // 12:34:56Z.
    clock.set(utc(2026, 3, 14, 12, 34, 56, 789));
    // Both sides are parsed, so key order and whitespace do not matter here, unlike in the
    // exact-text test below.
    const nlohmann::json exported = nlohmann::json::parse(store().exportVocabulary().toStdString());
    EXPECT_EQ(exported, nlohmann::json::parse(R"({"exportedAt": "2026-03-14T12:34:56Z", "version": 1,
                                                  "vocabulary": []})"));
}

// Sorted keys, no "category" where a term has none, every solidus escaped, non-ASCII text as itself,
// "exportedAt" in UTC with whole seconds, newest term first.
TEST_F(VocabularyExportTest, TheDocumentHasItsExactForm)
{
    // Puts the fake clock nine hours ahead of UTC; the expected exportedAt still reads 09:05:01Z,
    // the UTC instant last set, not a local 18:05:01.
    clock.setTimeZone(QTimeZone(9 * 3600));
    // The second term is added one second later, so it is the newer one and is listed first, and
    // exportedAt is the clock at export, 09:05:01 with no fraction.
    clock.set(utc(2025, 1, 31, 9, 5, 0, 999));
    store().addVocabulary("CI/CD", "tech", 4, {"ci cd", "a/b"});
    clock.set(utc(2025, 1, 31, 9, 5, 1));
    store().addVocabulary(QString::fromUtf16(u"Zoë \"Z\""), std::nullopt, 2, {});

    // Compared as exact text: two-space indentation, keys in alphabetical order, no category key
    // at all for the term without one rather than null, and every / written as \/.
    EXPECT_EQ(store().exportVocabulary().toStdString(), R"({
  "exportedAt": "2025-01-31T09:05:01Z",
  "version": 1,
  "vocabulary": [
    {
      "boost": 2,
      "synonyms": [],
      "term": "Zoë \"Z\""
    },
    {
      "boost": 4,
      "category": "tech",
      "synonyms": [
        "ci cd",
        "a\/b"
      ],
      "term": "CI\/CD"
    }
  ]
})");
}

TEST_F(VocabularyExportTest, ImportIntoAnEmptyStoreRestoresTermsInReverseOrder)
{
    // A second store in its own subfolder of the same temporary directory, sharing the fake clock,
    // whose export is then imported into the fixture's empty store.
    HistoryDatabase source(m_dir.filePath("source"), clock, log, "en_US");
    source.addVocabulary("Ada Lovelace", "person", 5, {"Ada", "Countess"});
    // Ten seconds between adds makes each term newer than the last, so the export lists a/b, gRPC,
    // Ada Lovelace in that order.
    clock.set(clock.now().addSecs(10));
    source.addVocabulary("gRPC", std::nullopt, 0, {});
    clock.set(clock.now().addSecs(10));
    // The synonym x is given twice and is exported twice, as stored.
    source.addVocabulary("a/b", "tech", 9, {"x", "x"});
    const QByteArray exported = source.exportVocabulary();

    // The clock moves past the export, so the restored terms carry the import time, not the
    // source's, as the last check shows.
    clock.set(utc(2026, 4, 1, 8, 0));
    // All three items are new to this store, so the returned count is 3.
    EXPECT_EQ(store().importVocabulary(exported), 3);

    // The items are added from first to last, so a/b is the oldest term here and the expected list
    // is the source order reversed.
    EXPECT_EQ(terms(), (QStringList{"Ada Lovelace", "gRPC", "a/b"}));
    // Keywords follow the order of adding in this store: a/b with its two x synonyms, then gRPC,
    // then Ada Lovelace, each synonym at its term's boost.
    EXPECT_EQ(store().getAllKeywords(),
              (QList<VocabularyKeyword>{
                  {"a/b", 9}, {"x", 9}, {"x", 9}, {"gRPC", 0}, {"Ada Lovelace", 5}, {"Ada", 5}, {"Countess", 5}}));
    const QList<CustomVocabulary> restored = store().getVocabulary();
    EXPECT_EQ(restored[0].category, "person");
    EXPECT_EQ(restored[1].category, std::nullopt);
    // restored[2] is a/b, whose addedAt is the import time set above.
    EXPECT_EQ(restored[2].addedAt, utc(2026, 4, 1, 8, 0));
}

TEST_F(VocabularyExportTest, ImportingTheStoresOwnExportAddsNothing)
{
    store().addVocabulary("Sondrel", "product", 3, {"sondrel app"});
    const QByteArray exported = store().exportVocabulary();
    // Every item's term already exists exactly, so none is added and the count is 0.
    EXPECT_EQ(store().importVocabulary(exported), 0);

    // Same term with another category, boost and synonyms: the existing term is kept whole,
    // neither merged nor overwritten, as the keyword and category checks show.
    const QByteArray changed = document(R"({"term": "Sondrel", "category": "other", "boost": 1, "synonyms": ["x"]})");
    EXPECT_EQ(store().importVocabulary(changed), 0);
    EXPECT_EQ(store().getAllKeywords(), (QList<VocabularyKeyword>{{"Sondrel", 3}, {"sondrel app", 3}}));
    EXPECT_EQ(store().getVocabulary().value(0).category, "product");
}

TEST_F(VocabularyExportTest, ARepeatedTermIsAddedOnceFromItsFirstItemAndCaseMatters)
{
    const QByteArray repeated = document(R"({"term": "API", "boost": 4, "synonyms": ["first"]},
                                            {"term": "API", "boost": 1, "synonyms": ["second"]},
                                            {"term": "api", "boost": 2, "synonyms": []})");
    // The second "API" is skipped because the first was added earlier in this import; "api"
    // differs in case, so it is added, giving 2.
    EXPECT_EQ(store().importVocabulary(repeated), 2);
    // The first API item's boost 4 and synonym survive; "second" never appears.
    EXPECT_EQ(store().getAllKeywords(), (QList<VocabularyKeyword>{{"API", 4}, {"first", 4}, {"api", 2}}));
}

TEST_F(VocabularyExportTest, AFailingAddStopsTheImportAndKeepsWhatCameBefore)
{
    // The trigger aborts only the insert of "second", so "first" goes in and the second item
    // fails.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON custom_vocabulary WHEN NEW.term = 'second' "
         "BEGIN SELECT RAISE(ABORT, 'term refused'); END");
    const QByteArray three = document(R"({"term": "first", "boost": 2, "synonyms": []},
                                         {"term": "second", "boost": 2, "synonyms": ["s"]},
                                         {"term": "third", "boost": 2, "synonyms": []})");
    // The trigger's abort comes out of importVocabulary as a SQLite::Exception, not as an import
    // error.
    EXPECT_THROW(store().importVocabulary(three), SQLite::Exception);
    // "first" is kept although the import failed as a whole; "second" is not, and "third" was
    // never reached.
    EXPECT_EQ(terms(), QStringList{"first"});
    // The failed term's synonym "s" is undone along with it, leaving no synonym rows at all.
    EXPECT_EQ(count("vocabulary_synonyms"), 0);
}

// A lookup can fail too, outside any term's own savepoint: here reading the stored term "second" fails
// (the vocabulary is a view over the renamed table, and that one row of it cannot be read), so the
// lookup of the third item is the first to fail. The import ends with that error and keeps the terms
// before it; the fourth item is not attempted.
TEST_F(VocabularyExportTest, AFailingLookupStopsTheImportAndKeepsWhatCameBefore)
{
    // Moves the real table aside so that a view can take its name; the store's reads of
    // custom_vocabulary then go through the view.
    exec(R"(ALTER TABLE "custom_vocabulary" RENAME TO "stored_terms")");
    // Every row but "second" passes through unchanged; json() on the text "second" fails with
    // "malformed JSON", so any read that reaches that row fails.
    exec(R"(CREATE VIEW "custom_vocabulary" AS SELECT "id", IIF("term" = 'second', json("term"), "term") AS "term", )"
         R"("category", "boost", "addedAt" FROM "stored_terms")");
    // A view cannot take inserts itself; this trigger forwards the store's inserts to the renamed
    // table, so terms can still be added.
    exec(R"(CREATE TRIGGER "storeTerm" INSTEAD OF INSERT ON "custom_vocabulary" BEGIN )"
         R"(INSERT INTO "stored_terms" ("term", "category", "boost", "addedAt") )"
         R"(VALUES (NEW."term", NEW."category", NEW."boost", NEW."addedAt"); END)");
    // The lookups for "first" and "second" succeed because no bad row exists yet; once "second" is
    // stored, the lookup for "third" reads it and fails.
    const QByteArray four = document(R"({"term": "first", "boost": 2, "synonyms": []},
                                        {"term": "second", "boost": 2, "synonyms": []},
                                        {"term": "third", "boost": 2, "synonyms": []},
                                        {"term": "fourth", "boost": 2, "synonyms": []})");
    try {
        store().importVocabulary(four);
        ADD_FAILURE() << "the import succeeded";
    } catch (const SQLite::Exception& error) {
        // The error text is the one SQLite raises in json().
        EXPECT_STREQ(error.what(), "malformed JSON");
    }
    // Reads the renamed table directly, bypassing the view whose "second" row cannot be read.
    SQLite::Database db = rawConnection();
    SQLite::Statement stored(db, R"(SELECT "term" FROM "stored_terms" ORDER BY "id")");
    QStringList kept;
    while (stored.executeStep())
        kept.append(QString::fromUtf8(stored.getColumn(0).getText()));
    // "second" was stored before the failing lookup and is kept; "third" and "fourth" are absent.
    EXPECT_EQ(kept, (QStringList{"first", "second"}));
}

// Earlier versions stored terms of nothing, so their exports can hold them: such an item is left out and
// not counted, and the rest of the document is imported.
TEST_F(VocabularyExportTest, AnItemWithAnEmptyTermIsLeftOutAndTheRestImported)
{
    HistoryDatabase source(m_dir.filePath("source"), clock, log, "en_US");
    source.addVocabulary("before", std::nullopt, 3, {"b"});
    clock.set(clock.now().addSecs(10));
    // A term of empty text with a category and a synonym, lying between the two others in the
    // export.
    source.addVocabulary("", "tech", 4, {"nothing's synonym"});
    clock.set(clock.now().addSecs(10));
    source.addVocabulary("after", std::nullopt, 1, {});
    const QByteArray exported = source.exportVocabulary();

    // Count 2: the empty-term item is skipped without being counted and without stopping the
    // import.
    EXPECT_EQ(store().importVocabulary(exported), 2);
    // Neither the empty term nor its synonym appears; "after" comes first because the export lists
    // it first and import adds in document order.
    EXPECT_EQ(store().getAllKeywords(), (QList<VocabularyKeyword>{{"after", 1}, {"before", 3}, {"b", 3}}));
    // The table holds two rows, so nothing was stored for the empty term.
    EXPECT_EQ(count("custom_vocabulary"), 2);
}

// The whole document is one commit: committing term by term held the file's write lock back to back for
// as long as a long import ran, and another store's write (a dictation's record) gave up on it. The file
// header's change counter goes up by one at every commit.
TEST_F(VocabularyExportTest, AnImportIsOneCommitHoweverManyTermsItHolds)
{
    // A term stored beforehand, which makes the final total 41.
    store().addVocabulary("kept", std::nullopt, 2, {});
    // Reads the first 28 bytes of the database file and takes the four-byte big-endian file change
    // counter at offset 24, where the SQLite file format keeps it.
    const auto commits = [this] {
        QFile file(QString::fromStdString(databasePath()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(28);
        return qFromBigEndian<quint32>(header.constData() + 24);
    };
    QByteArray items;
    // Forty items, "term 0" to "term 39", a comma before all but the first, each with two
    // synonyms: 120 rows to write.
    for (int i = 0; i < 40; ++i)
        items += (i ? "," : "") + QByteArray(R"({"term": "term )") + QByteArray::number(i) +
                 R"(", "boost": 2, "synonyms": ["a", "b"]})";
    const quint32 before = commits();
    EXPECT_EQ(store().importVocabulary(document(items)), 40);
    // Exactly one increase across the whole import.
    EXPECT_EQ(commits() - before, 1u);
    // The 40 imported terms plus the one added beforehand.
    EXPECT_EQ(terms().size(), 41);
}

// A synonym of nothing, or of blanks only, would go out as an empty keyword: no way of writing one
// stores it.
TEST_F(VocabularyExportTest, NoBlankSynonymIsStored)
{
    // The empty and tab-and-space synonyms are dropped on add; only "api" is stored.
    const qint64 id = store().addVocabulary("API", std::nullopt, 2, {"", "api", " \t"});
    // A synonym of spaces only is neither stored nor an error.
    store().addSynonym(id, "  ");
    EXPECT_EQ(store().getAllKeywords(), (QList<VocabularyKeyword>{{"API", 2}, {"api", 2}}));
    // A synonym list given to updateVocabulary replaces the old one: "api" goes, the empty entry
    // is dropped and "rest api" is stored.
    store().updateVocabulary(store().getVocabulary().value(0), {"", "rest api"});
    EXPECT_EQ(store().getAllKeywords(), (QList<VocabularyKeyword>{{"API", 2}, {"rest api", 2}}));
}

// One accepted document and the term, category, boost and synonyms it must store.
struct AcceptedCase : NamedCase {
    QByteArray json;
    VocabularyExport::VocabularyExportItem item;
};

class AcceptedDocumentTest : public VocabularyExportTest, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedDocumentTest, IsImported)
{
    // Each document holds exactly one item, so the count must be 1.
    EXPECT_EQ(store().importVocabulary(GetParam().json), 1);
    const CustomVocabulary term = store().getVocabulary().value(0);
    QStringList synonyms;
    for (const VocabularySynonym& synonym : store().getSynonyms(term.id.value()))
        synonyms.append(synonym.synonym);
    // Rebuilds an export item from what was stored, so all four fields are compared with the
    // expectation at once.
    EXPECT_EQ((VocabularyExport::VocabularyExportItem{term.term, term.category, term.boost, synonyms}),
              GetParam().item);
}

// Unknown keys and version 7 are accepted; a null category reads as none; 1.0 and 9.0 count as
// whole numbers and boost 9 is kept outside one to five; exportedAt may carry fractional seconds
// and an offset.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedDocumentTest,
    ::testing::Values(AcceptedCase{"OtherVersionAndUnknownKeys",
                                   R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 7, "extra": {"x": 1},
                         "vocabulary": [{"term": "t", "boost": 3, "synonyms": ["s"], "note": true}]})",
                                   {"t", std::nullopt, 3, {"s"}}},
                      AcceptedCase{"NullCategory",
                                   R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 1,
                         "vocabulary": [{"term": "t", "category": null, "boost": 2, "synonyms": []}]})",
                                   {"t", std::nullopt, 2, {}}},
                      AcceptedCase{"BoostsOutOfRangeAndWholeFloat",
                                   R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 1.0,
                         "vocabulary": [{"term": "t", "category": "c", "boost": 9.0, "synonyms": ["", " ", "s"]}]})",
                                   // No empty synonym is stored: it would go out as a keyword of nothing.
                                   {"t", "c", 9, {"s"}}},
                      AcceptedCase{"FractionalSecondsAndOffset",
                                   R"({"exportedAt": "2025-01-31T11:05:00.25+02:00", "version": 1,
                         "vocabulary": [{"term": "t", "boost": 0, "synonyms": []}]})",
                                   {"t", std::nullopt, 0, {}}}),
    caseName);

struct RejectedCase : NamedCase {
    QByteArray json;
    // What the user reads.
    QString message;
};

class RejectedDocumentTest : public VocabularyExportTest, public ::testing::WithParamInterface<RejectedCase> {};

// One bad member anywhere rejects the whole document before anything is stored, saying in plain words
// what is wrong, not what the parser threw.
TEST_P(RejectedDocumentTest, StoresNothingAndSaysWhatIsWrong)
{
    // Only a VocabularyImportError is caught; any other exception escapes and fails the test.
    try {
        store().importVocabulary(GetParam().json);
        ADD_FAILURE() << "the document was read";
    } catch (const VocabularyImportError& error) {
        EXPECT_EQ(error.description(), GetParam().message);
    }
    // Holds even where a good item comes before the bad one, as in ItemNotAnObject, so the whole
    // document is checked before any write.
    EXPECT_EQ(count("custom_vocabulary"), 0);
}

// A valid item placed before or around the bad one, so each message must name the right item
// number, counted from 1.
#define ITEM_OK R"({"term": "good", "boost": 2, "synonyms": []})"
#define DOCUMENT(items) R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 1, "vocabulary": [)" items "]}"
// The date text goes in raw after the key, so callers quote strings and leave numbers bare.
#define DATED(date) "{\"exportedAt\": " date R"(, "version": 1, "vocabulary": [)" ITEM_OK "]}"

// A missing or non-array vocabulary gives the same message as text that is not JSON;
// 9223372036854775808, one more than the largest qint64, counts as not a whole number.
INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedDocumentTest,
    ::testing::Values(
        RejectedCase{"NotJson", "vocabulary: nope", "This file is not a vocabulary export"},
        RejectedCase{"Empty", "", "This file is not a vocabulary export"},
        RejectedCase{"NotAnObject", "[" ITEM_OK "]", "This file is not a vocabulary export"},
        RejectedCase{"MissingExportedAt", R"({"version": 1, "vocabulary": [)" ITEM_OK "]}",
                     "This file has no export date"},
        RejectedCase{"ExportedAtNumber", DATED("1738314300"), "The export date of this file is not a date and time"},
        RejectedCase{"ExportedAtNotADate", DATED("\"last friday\""),
                     "The export date of this file is not a date and time"},
        RejectedCase{"ExportedAtDateOnly", DATED("\"2025-01-31\""),
                     "The export date of this file is not a date and time"},
        RejectedCase{"ExportedAtWithoutZone", DATED("\"2025-01-31T09:05:00\""),
                     "The export date of this file is not a date and time"},
        RejectedCase{"ExportedAtImpossibleDay", DATED("\"2025-02-30T09:05:00Z\""),
                     "The export date of this file is not a date and time"},
        RejectedCase{"MissingVersion", R"({"exportedAt": "2025-01-31T09:05:00Z", "vocabulary": []})",
                     "This file has no version number"},
        RejectedCase{"VersionText", R"({"exportedAt": "2025-01-31T09:05:00Z", "version": "1",
                                                      "vocabulary": []})",
                     "The version number of this file is not a whole number"},
        RejectedCase{"MissingVocabulary", R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 1})",
                     "This file is not a vocabulary export"},
        RejectedCase{"VocabularyObject", R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 1,
                                                           "vocabulary": {}})",
                     "This file is not a vocabulary export"},
        RejectedCase{"ItemNotAnObject", DOCUMENT(ITEM_OK ", \"term\""), "Item 2 is not a term with its details"},
        RejectedCase{"ItemWithoutSynonyms", DOCUMENT(ITEM_OK R"(, {"term": "t", "boost": 2})"),
                     "Item 2 has no list of synonyms"},
        RejectedCase{"SynonymsText", DOCUMENT(R"({"term": "t", "boost": 2, "synonyms": "a, b"})"),
                     "The synonyms of item 1 are not a list"},
        RejectedCase{"BoostText", DOCUMENT(ITEM_OK R"(, {"term": "t", "boost": "2", "synonyms": []})"),
                     "The boost of item 2 is not a whole number"},
        RejectedCase{"BoostFraction", DOCUMENT(R"({"term": "t", "boost": 2.5, "synonyms": []})"),
                     "The boost of item 1 is not a whole number"},
        RejectedCase{"BoostTooLarge", DOCUMENT(R"({"term": "t", "boost": 9223372036854775808, "synonyms": []})"),
                     "The boost of item 1 is not a whole number"},
        RejectedCase{"MissingBoost", DOCUMENT(R"({"term": "t", "synonyms": []})"), "Item 1 has no boost"},
        RejectedCase{"TermNumber", DOCUMENT(R"({"term": 7, "boost": 2, "synonyms": []})"),
                     "The term of item 1 is not text"},
        RejectedCase{"MissingTerm", DOCUMENT(ITEM_OK "," ITEM_OK R"(, {"boost": 2, "synonyms": []})"),
                     "Item 3 has no term"},
        // An empty term is no defect of its own: what is wrong with the item is named.
        RejectedCase{"EmptyTermWithTextBoost", DOCUMENT(ITEM_OK R"(, {"term": "", "boost": "2", "synonyms": []})"),
                     "The boost of item 2 is not a whole number"},
        RejectedCase{"SynonymNumber", DOCUMENT(R"({"term": "t", "boost": 2, "synonyms": ["a", 1]})"),
                     "Synonym 2 of item 1 is not text"},
        RejectedCase{"CategoryNumber", DOCUMENT(R"({"term": "t", "category": 3, "boost": 2, "synonyms": []})"),
                     "The category of item 1 is not text"}),
    caseName);
