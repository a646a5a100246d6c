#include "models/VocabularyExport.h"

#include "StoreFixture.h"
#include "services/PlatformError.h"

#include <nlohmann/json.hpp>

namespace {

class VocabularyExportTest : public StoreFixture {
protected:
    QStringList terms()
    {
        QStringList result;
        for (const CustomVocabulary& term : store().getVocabulary())
            result.append(term.term);
        return result;
    }

    QByteArray document(const QByteArray& items)
    {
        return R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 1, "vocabulary": [)" + items + "]}";
    }
};

} // namespace

TEST_F(VocabularyExportTest, AnEmptyStoreExportsAnEmptyList)
{
    clock.set(utc(2026, 3, 14, 12, 34, 56, 789));
    const nlohmann::json exported = nlohmann::json::parse(store().exportVocabulary().toStdString());
    EXPECT_EQ(exported, nlohmann::json::parse(R"({"exportedAt": "2026-03-14T12:34:56Z", "version": 1,
                                                  "vocabulary": []})"));
}

// Sorted keys, no "category" where a term has none, every solidus escaped, non-ASCII text as itself,
// "exportedAt" in UTC with whole seconds, newest term first.
TEST_F(VocabularyExportTest, TheDocumentHasItsExactForm)
{
    clock.setTimeZone(QTimeZone(9 * 3600));
    clock.set(utc(2025, 1, 31, 9, 5, 0, 999));
    store().addVocabulary("CI/CD", "tech", 4, {"ci cd", "a/b"});
    clock.set(utc(2025, 1, 31, 9, 5, 1));
    store().addVocabulary(QString::fromUtf16(u"Zoë \"Z\""), std::nullopt, 2, {});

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
    HistoryDatabase source(m_dir.filePath("source"), clock, log, "en_US");
    source.addVocabulary("Ada Lovelace", "person", 5, {"Ada", "Countess"});
    clock.set(clock.now().addSecs(10));
    source.addVocabulary("gRPC", std::nullopt, 0, {});
    clock.set(clock.now().addSecs(10));
    source.addVocabulary("a/b", "tech", 9, {"", "x", "x"});
    const QByteArray exported = source.exportVocabulary();

    clock.set(utc(2026, 4, 1, 8, 0));
    EXPECT_EQ(store().importVocabulary(exported), 3);

    EXPECT_EQ(terms(), (QStringList{"Ada Lovelace", "gRPC", "a/b"}));
    EXPECT_EQ(
        store().getAllKeywords(),
        (QList<VocabularyKeyword>{
            {"a/b", 9}, {"", 9}, {"x", 9}, {"x", 9}, {"gRPC", 0}, {"Ada Lovelace", 5}, {"Ada", 5}, {"Countess", 5}}));
    const QList<CustomVocabulary> restored = store().getVocabulary();
    EXPECT_EQ(restored[0].category, "person");
    EXPECT_EQ(restored[1].category, std::nullopt);
    EXPECT_EQ(restored[2].addedAt, utc(2026, 4, 1, 8, 0));
}

TEST_F(VocabularyExportTest, ImportingTheStoresOwnExportAddsNothing)
{
    store().addVocabulary("Sondrel", "product", 3, {"sondrel app"});
    const QByteArray exported = store().exportVocabulary();
    EXPECT_EQ(store().importVocabulary(exported), 0);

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
    EXPECT_EQ(store().importVocabulary(repeated), 2);
    EXPECT_EQ(store().getAllKeywords(), (QList<VocabularyKeyword>{{"API", 4}, {"first", 4}, {"api", 2}}));
}

TEST_F(VocabularyExportTest, AFailingAddStopsTheImportAndKeepsWhatCameBefore)
{
    exec("CREATE TRIGGER refuse BEFORE INSERT ON custom_vocabulary WHEN NEW.term = 'second' "
         "BEGIN SELECT RAISE(ABORT, 'term refused'); END");
    const QByteArray three = document(R"({"term": "first", "boost": 2, "synonyms": []},
                                         {"term": "second", "boost": 2, "synonyms": ["s"]},
                                         {"term": "third", "boost": 2, "synonyms": []})");
    EXPECT_THROW(store().importVocabulary(three), SQLite::Exception);
    EXPECT_EQ(terms(), QStringList{"first"});
    EXPECT_EQ(count("vocabulary_synonyms"), 0);
}

struct AcceptedCase : NamedCase {
    QByteArray json;
    VocabularyExport::VocabularyExportItem item;
};

class AcceptedDocumentTest : public VocabularyExportTest, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedDocumentTest, IsImported)
{
    EXPECT_EQ(store().importVocabulary(GetParam().json), 1);
    const CustomVocabulary term = store().getVocabulary().value(0);
    QStringList synonyms;
    for (const VocabularySynonym& synonym : store().getSynonyms(term.id.value()))
        synonyms.append(synonym.synonym);
    EXPECT_EQ((VocabularyExport::VocabularyExportItem{term.term, term.category, term.boost, synonyms}),
              GetParam().item);
}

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
                         "vocabulary": [{"term": "t", "category": "c", "boost": 9.0, "synonyms": ["", ""]}]})",
                                   {"t", "c", 9, {"", ""}}},
                      AcceptedCase{"FractionalSecondsAndOffset",
                                   R"({"exportedAt": "2025-01-31T11:05:00.25+02:00", "version": 1,
                         "vocabulary": [{"term": "t", "boost": 0, "synonyms": []}]})",
                                   {"t", std::nullopt, 0, {}}}),
    caseName);

struct RejectedCase : NamedCase {
    QByteArray json;
};

class RejectedDocumentTest : public VocabularyExportTest, public ::testing::WithParamInterface<RejectedCase> {};

// One bad member anywhere rejects the whole document before anything is stored.
TEST_P(RejectedDocumentTest, StoresNothing)
{
    try {
        store().importVocabulary(GetParam().json);
        ADD_FAILURE() << "the document was read";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.domain(), PlatformError::Domain::Decoding);
        EXPECT_TRUE(error.description().startsWith("Cannot decode VocabularyExport: ")) << error.what();
    }
    EXPECT_EQ(count("custom_vocabulary"), 0);
}

#define ITEM_OK R"({"term": "good", "boost": 2, "synonyms": []})"
#define DOCUMENT(items) R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 1, "vocabulary": [)" items "]}"
#define DATED(date) "{\"exportedAt\": " date R"(, "version": 1, "vocabulary": [)" ITEM_OK "]}"

INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedDocumentTest,
    ::testing::Values(
        RejectedCase{"NotJson", "vocabulary: nope"}, RejectedCase{"Empty", ""},
        RejectedCase{"NotAnObject", "[" ITEM_OK "]"},
        RejectedCase{"MissingExportedAt", R"({"version": 1, "vocabulary": [)" ITEM_OK "]}"},
        RejectedCase{"ExportedAtNumber", DATED("1738314300")},
        RejectedCase{"ExportedAtNotADate", DATED("\"last friday\"")},
        RejectedCase{"ExportedAtDateOnly", DATED("\"2025-01-31\"")},
        RejectedCase{"ExportedAtWithoutZone", DATED("\"2025-01-31T09:05:00\"")},
        RejectedCase{"ExportedAtImpossibleDay", DATED("\"2025-02-30T09:05:00Z\"")},
        RejectedCase{"MissingVersion", R"({"exportedAt": "2025-01-31T09:05:00Z", "vocabulary": []})"},
        RejectedCase{"VersionText", R"({"exportedAt": "2025-01-31T09:05:00Z", "version": "1",
                                                      "vocabulary": []})"},
        RejectedCase{"MissingVocabulary", R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 1})"},
        RejectedCase{"VocabularyObject", R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 1,
                                                           "vocabulary": {}})"},
        RejectedCase{"ItemNotAnObject", DOCUMENT(ITEM_OK ", \"term\"")},
        RejectedCase{"ItemWithoutSynonyms", DOCUMENT(ITEM_OK R"(, {"term": "t", "boost": 2})")},
        RejectedCase{"BoostText", DOCUMENT(ITEM_OK R"(, {"term": "t", "boost": "2", "synonyms": []})")},
        RejectedCase{"BoostFraction", DOCUMENT(R"({"term": "t", "boost": 2.5, "synonyms": []})")},
        RejectedCase{"BoostTooLarge", DOCUMENT(R"({"term": "t", "boost": 9223372036854775808, "synonyms": []})")},
        RejectedCase{"TermNumber", DOCUMENT(R"({"term": 7, "boost": 2, "synonyms": []})")},
        RejectedCase{"MissingTerm", DOCUMENT(R"({"boost": 2, "synonyms": []})")},
        RejectedCase{"SynonymNumber", DOCUMENT(R"({"term": "t", "boost": 2, "synonyms": ["a", 1]})")},
        RejectedCase{"CategoryNumber", DOCUMENT(R"({"term": "t", "category": 3, "boost": 2, "synonyms": []})")}),
    caseName);
