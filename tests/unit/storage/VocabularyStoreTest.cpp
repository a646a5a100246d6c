/*
 * Exercises the vocabulary side of the store: adding terms with synonyms, reading them back,
 * grouping them by category, updating, deleting, and the keyword list a dictation uses. Tests go
 * through the fixture's store and use the plain connection to count rows or to plant triggers that
 * refuse chosen inserts. Two helpers check that a failure comes as a SQLite error with a given
 * code or as a not-found record error. The last suite runs each kind of vocabulary write through
 * the same store object or through a second one on the same folder, and checks that the store's
 * kept keyword list shows it.
 */
#include "StoreFixture.h"
#include "services/storage/RecordError.h"

#include <functional>
#include <tuple>
#include <vector>

namespace {

class VocabularyStoreTest : public StoreFixture {
protected:
    // Synonym texts of one term in getSynonyms' order, which the tests expect to be the order of
    // adding.
    QStringList synonymTexts(qint64 vocabularyId)
    {
        QStringList result;
        for (const VocabularySynonym& synonym : store().getSynonyms(vocabularyId))
            result.append(synonym.synonym);
        return result;
    }

    static QStringList terms(const QList<CustomVocabulary>& list)
    {
        QStringList result;
        for (const CustomVocabulary& term : list)
            result.append(term.term);
        return result;
    }
};

// Expects a SQLite::Exception with the given primary result code; a normal return is reported as a
// failure, and any other exception escapes and fails the test.
template <typename Operation> void expectSqliteError(Operation operation, int code)
{
    try {
        operation();
        ADD_FAILURE() << "no SQLite error";
    } catch (const SQLite::Exception& error) {
        EXPECT_EQ(error.getErrorCode(), code) << error.what();
    }
}

// The same pattern for RecordError, checking that its kind is NotFound.
template <typename Operation> void expectNotFound(Operation operation)
{
    try {
        operation();
        ADD_FAILURE() << "no not-found error";
    } catch (const RecordError& error) {
        EXPECT_EQ(error.kind(), RecordError::Kind::NotFound);
    }
}

} // namespace

TEST_F(VocabularyStoreTest, AnEmptyStoreHasNothing)
{
    EXPECT_TRUE(store().getVocabulary().isEmpty());
    EXPECT_TRUE(store().getVocabularyByCategory().isEmpty());
    EXPECT_TRUE(store().getAllKeywords().isEmpty());
}

TEST_F(VocabularyStoreTest, ATermWithDefaultsHasBoostTwoAndNoSynonyms)
{
    // Without a boost or synonyms the term gets boost 2 and none, and the first row of a new file
    // has id 1.
    const qint64 id = store().addVocabulary("Sondrel", std::nullopt);
    EXPECT_EQ(id, 1);
    const QList<CustomVocabulary> stored = store().getVocabulary();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(
        stored[0],
        (CustomVocabulary{.id = 1, .term = "Sondrel", .category = std::nullopt, .boost = 2, .addedAt = clock.now()}));
    EXPECT_TRUE(store().getSynonyms(id).isEmpty());
    // A missing category is stored as SQL NULL, not as empty text.
    EXPECT_TRUE(rawConnection().execAndGet("SELECT category FROM custom_vocabulary").isNull());
}

TEST_F(VocabularyStoreTest, TermsAreUniqueByExactComparison)
{
    const qint64 api = store().addVocabulary("API", "tech", 4, {"a p i"});
    // The duplicate is refused with a constraint error, and its synonym "other" is not left
    // behind: still one synonym row.
    expectSqliteError([&] { store().addVocabulary("API", std::nullopt, 1, {"other"}); }, SQLITE_CONSTRAINT);
    EXPECT_EQ(store().getAllKeywords(), (QList<VocabularyKeyword>{{"API", 4}, {"a p i", 4}}));
    EXPECT_EQ(count("vocabulary_synonyms"), 1);

    // A term differing only in case is accepted.
    store().addVocabulary("api", std::nullopt);
    EXPECT_EQ(terms(store().getVocabulary()).size(), 2);
    EXPECT_EQ(synonymTexts(api), QStringList{"a p i"});
}

TEST_F(VocabularyStoreTest, SynonymsAreStoredAsGivenInOrder)
{
    // The repeated "k8s" is kept, and the list keeps the given order.
    const qint64 id = store().addVocabulary("Kubernetes", "tech", 3, {"k8s", "kube", "k8s"});
    EXPECT_EQ(synonymTexts(id), (QStringList{"k8s", "kube", "k8s"}));
    EXPECT_EQ(store().getAllKeywords(),
              (QList<VocabularyKeyword>{{"Kubernetes", 3}, {"k8s", 3}, {"kube", 3}, {"k8s", 3}}));
    const QList<VocabularySynonym> synonyms = store().getSynonyms(id);
    // The first synonym row of the file has id 1, and its addedAt is the clock's time.
    EXPECT_EQ(synonyms[0], (VocabularySynonym{.id = 1, .vocabularyId = id, .synonym = "k8s", .addedAt = clock.now()}));
}

TEST_F(VocabularyStoreTest, KeywordsFollowTheOrderOfAddingWhateverTheListOrder)
{
    const qint64 a = store().addVocabulary("A", "person", 4, {"a1"});
    clock.set(clock.now().addSecs(60));
    store().addVocabulary("B", std::nullopt, 1);
    clock.set(clock.now().addSecs(60));
    store().addSynonym(a, "a2");

    // "a2", added a minute after B, still sits with A, so keywords are grouped by term in the
    // order terms were added.
    EXPECT_EQ(store().getAllKeywords(), (QList<VocabularyKeyword>{{"A", 4}, {"a1", 4}, {"a2", 4}, {"B", 1}}));
    // getVocabulary lists newest first, by contrast.
    EXPECT_EQ(terms(store().getVocabulary()), (QStringList{"B", "A"}));
}

TEST_F(VocabularyStoreTest, BoostsOutsideOneToFiveAreKeptAsTheyAre)
{
    // Boost 0 and 9 are stored and reported unchanged, and the synonym takes its term's 0.
    store().addVocabulary("quiet", std::nullopt, 0, {"hush"});
    store().addVocabulary("loud", std::nullopt, 9);
    EXPECT_EQ(store().getAllKeywords(), (QList<VocabularyKeyword>{{"quiet", 0}, {"hush", 0}, {"loud", 9}}));
}

TEST_F(VocabularyStoreTest, DeletingATermTakesItsKeywordsAndAMissingIdIsNoError)
{
    const qint64 gone = store().addVocabulary("gone", std::nullopt, 2, {"g"});
    store().addVocabulary("kept", std::nullopt);
    store().deleteVocabulary(gone);
    // Deleting the same id twice and deleting an id never used both return quietly.
    store().deleteVocabulary(gone);
    store().deleteVocabulary(999);
    EXPECT_EQ(store().getAllKeywords(), (QList<VocabularyKeyword>{{"kept", 2}}));
    // The deleted term's synonym row goes with it.
    EXPECT_EQ(count("vocabulary_synonyms"), 0);
}

TEST_F(VocabularyStoreTest, UpdateChangesTheTermAndItsSynonymsBoost)
{
    const qint64 id = store().addVocabulary("Postgres", std::nullopt, 2, {"psql"});
    CustomVocabulary term = store().getVocabulary().value(0);
    term.term = "PostgreSQL";
    term.category = "tech";
    term.boost = 5;
    // Without a synonym list the synonyms stay and take the new boost, as the keyword check shows.
    store().updateVocabulary(term);

    EXPECT_EQ(store().getAllKeywords(), (QList<VocabularyKeyword>{{"PostgreSQL", 5}, {"psql", 5}}));
    // addedAt is unchanged because the term was read back from the store.
    EXPECT_EQ(store().getVocabulary().value(0), term);
    EXPECT_EQ(synonymTexts(id), QStringList{"psql"});
}

TEST_F(VocabularyStoreTest, UpdateWithoutARowOrOntoAnotherTermFailsAndChangesNothing)
{
    store().addVocabulary("first", std::nullopt);
    const qint64 second = store().addVocabulary("second", std::nullopt);
    CustomVocabulary term = store().getVocabulary().value(0);
    // value(0) is the newest term, so it is "second".
    ASSERT_EQ(term.id, second);

    CustomVocabulary withoutId = term;
    withoutId.id.reset();
    // A term without an id is reported as not found rather than inserted.
    expectNotFound([&] { store().updateVocabulary(withoutId); });

    term.term = "first";
    // Renaming onto an existing term is refused by the uniqueness constraint.
    expectSqliteError([&] { store().updateVocabulary(term); }, SQLITE_CONSTRAINT);

    store().deleteVocabulary(second);
    term.term = "renamed";
    // The row was deleted, so the update finds nothing.
    expectNotFound([&] { store().updateVocabulary(term); });
    // None of the failed updates touched "first", and "second" is gone by deletion.
    EXPECT_EQ(terms(store().getVocabulary()), QStringList{"first"});
}

TEST_F(VocabularyStoreTest, TermsWithoutCategoryShareTheOtherGroupNewestFirst)
{
    store().addVocabulary("plain", std::nullopt);
    clock.set(clock.now().addSecs(1));
    store().addVocabulary("labelled other", "other");
    clock.set(clock.now().addSecs(1));
    store().addVocabulary("Ada", "person");

    const QHash<QString, QList<CustomVocabulary>> groups = store().getVocabularyByCategory();
    EXPECT_EQ(groups.keys().size(), 2);
    // A term with no category and one labelled "other" share the "other" group, newest first
    // within it; only two keys exist.
    EXPECT_EQ(terms(groups.value("other")), (QStringList{"labelled other", "plain"}));
    EXPECT_EQ(terms(groups.value("person")), QStringList{"Ada"});
}

TEST_F(VocabularyStoreTest, ASynonymOfAMissingTermFailsAndLeavesNoOrphan)
{
    // Id 77 belongs to no term, so a constraint refuses the synonym and no row remains.
    expectSqliteError([&] { store().addSynonym(77, "orphan"); }, SQLITE_CONSTRAINT);
    EXPECT_EQ(count("vocabulary_synonyms"), 0);
}

TEST_F(VocabularyStoreTest, DeletingASynonymLeavesTheOthers)
{
    const qint64 id = store().addVocabulary("term", std::nullopt, 2, {"one", "two"});
    // Deletes the first synonym by its own id; the unknown id 12345 is no error.
    store().deleteSynonym(store().getSynonyms(id).value(0).id.value());
    store().deleteSynonym(12345);
    EXPECT_EQ(synonymTexts(id), QStringList{"two"});
}

// A term and its synonyms are one write: when a synonym cannot be stored, neither is the term.
TEST_F(VocabularyStoreTest, ATermIsNotStoredWhenOneOfItsSynonymsFails)
{
    exec("CREATE TRIGGER refuse BEFORE INSERT ON vocabulary_synonyms WHEN NEW.synonym = 'bad' "
         "BEGIN SELECT RAISE(ABORT, 'synonym refused'); END");

    expectSqliteError(
        [&] {
            // "good" is written before "bad" is refused; the counts after show it was undone along
            // with the term.
            store().addVocabulary("term", std::nullopt, 2, {"good", "bad", "after"});
        },
        SQLITE_CONSTRAINT);
    EXPECT_EQ(count("custom_vocabulary"), 0);
    EXPECT_EQ(count("vocabulary_synonyms"), 0);
    // The same term can be added afterwards, so nothing from the failed attempt blocks it.
    store().addVocabulary("term", std::nullopt, 2, {"good"});
    EXPECT_EQ(store().getAllKeywords(), (QList<VocabularyKeyword>{{"term", 2}, {"good", 2}}));
}

// An edit writes the term and replaces its synonyms as one: a refused term keeps its old synonyms, and a
// synonym that cannot be stored leaves the term and the old synonyms as they were.
TEST_F(VocabularyStoreTest, AnEditReplacesTheSynonymsWithTheTermOrNotAtAll)
{
    const qint64 id = store().addVocabulary("Kubernetes", "technical", 3, {"K8s", "k8s"});
    store().addVocabulary("Docker", std::nullopt, 2, {"docker"});
    clock.set(clock.now().addSecs(5));
    CustomVocabulary term = store().getVocabulary().value(1);
    // Guards that index 1 is Kubernetes before it is changed.
    ASSERT_EQ(term.id, id);

    term.boost = 5;
    // The replacement list keeps the given order and case.
    store().updateVocabulary(term, {"k8s", "K8s", "kube"});
    EXPECT_EQ(store().getVocabulary().value(1), term);
    EXPECT_EQ(synonymTexts(id), (QStringList{"k8s", "K8s", "kube"}));

    CustomVocabulary renamed = term;
    renamed.term = "Docker";
    // Renaming onto "Docker" is refused, and the synonym "lost" is not stored.
    expectSqliteError([&] { store().updateVocabulary(renamed, {"lost"}); }, SQLITE_CONSTRAINT);
    CustomVocabulary gone = term;
    gone.id = 999;
    expectNotFound([&] { store().updateVocabulary(gone, {"lost"}); });
    CustomVocabulary withoutId = term;
    withoutId.id.reset();
    expectNotFound([&] { store().updateVocabulary(withoutId, {"lost"}); });

    exec("CREATE TRIGGER refuse BEFORE INSERT ON vocabulary_synonyms WHEN NEW.synonym = 'bad' "
         "BEGIN SELECT RAISE(ABORT, 'synonym refused'); END");
    CustomVocabulary changed = term;
    changed.boost = 1;
    // The boost change comes with a refused synonym; "good" is written first and must be undone
    // too.
    expectSqliteError([&] { store().updateVocabulary(changed, {"good", "bad"}); }, SQLITE_CONSTRAINT);

    // Still boost 5, not 1, and the three synonyms from the last good edit.
    EXPECT_EQ(store().getVocabulary().value(1), term);
    EXPECT_EQ(synonymTexts(id), (QStringList{"k8s", "K8s", "kube"}));
    // Four rows: Kubernetes' three plus Docker's one, so nothing from the failed edits remains.
    EXPECT_EQ(count("vocabulary_synonyms"), 4);
}

namespace {

// One kind of vocabulary write for the kept-keyword suite, with the keyword list it should
// produce.
struct KeywordWriteCase : NamedCase {
    // Changes the vocabulary through `writer`; `qt` is the id of the term "Qt".
    std::function<void(HistoryDatabase& writer, qint64 qt)> write;
    QList<VocabularyKeyword> expected;

    friend void PrintTo(const KeywordWriteCase& change, std::ostream* out) { *out << change.name; }
};

// Each write case paired with whether it goes through a second store on the same folder.
class KeptKeywordsTest : public StoreFixture,
                         public ::testing::WithParamInterface<std::tuple<KeywordWriteCase, bool>> {};

} // namespace

// The store keeps its keyword list between dictations. Every change to the vocabulary shows in the next
// list, whether made through the same store object or through another one on the same file, as the
// settings pages open while the pipeline's store stays open; a change elsewhere keeps the list.
TEST_P(KeptKeywordsTest, TheNextListShowsEveryChangeToTheVocabulary)
{
    const auto& [change, throughAnotherStore] = GetParam();
    const qint64 qt = store().addVocabulary("Qt", "tech", 3, {"cute"});
    store().addVocabulary("Rust", std::nullopt, 2);
    const QList<VocabularyKeyword> before = store().getAllKeywords();
    ASSERT_EQ(before, (QList<VocabularyKeyword>{{"Qt", 3}, {"cute", 3}, {"Rust", 2}}));
    // Nothing changed: the same list again, without reading it.
    EXPECT_EQ(store().getAllKeywords().constData(), before.constData());

    // A separate store object on the same folder, and so on the same file, closed again when the
    // branch ends.
    if (throughAnotherStore) {
        HistoryDatabase other(folder(), clock, log, QStringLiteral("en_US"));
        change.write(other, qt);
    } else {
        change.write(store(), qt);
    }
    // The expected list is what a fresh read of the vocabulary would give after the write.
    EXPECT_EQ(store().getAllKeywords(), change.expected);
}

namespace {

std::vector<KeywordWriteCase> keywordWrites()
{
    // A fixed addedAt for the update cases, which pass a whole term value.
    const QDateTime added = utc(2026, 3, 14, 12, 0);
    return {
        {{"addVocabulary"},
         [](HistoryDatabase& writer, qint64) { writer.addVocabulary("Go", std::nullopt, 5, {"golang"}); },
         {{"Qt", 3}, {"cute", 3}, {"Rust", 2}, {"Go", 5}, {"golang", 5}}},
        {{"updateVocabulary"},
         [added](HistoryDatabase& writer, qint64 qt) {
             // Renames Qt and sets boost 4; its synonym "cute" follows the new boost.
             writer.updateVocabulary({.id = qt, .term = "Qt6", .category = "tech", .boost = 4, .addedAt = added});
         },
         {{"Qt6", 4}, {"cute", 4}, {"Rust", 2}}},
        {{"updateVocabularyWithSynonyms"},
         [added](HistoryDatabase& writer, qint64 qt) {
             // Keeps the term and boost but replaces "cute" with two synonyms, one of them
             // non-ASCII.
             writer.updateVocabulary({.id = qt, .term = "Qt", .category = "tech", .boost = 3, .addedAt = added},
                                     {"kjuːt", "QT"});
         },
         {{"Qt", 3}, {"kjuːt", 3}, {"QT", 3}, {"Rust", 2}}},
        {{"deleteVocabulary"}, [](HistoryDatabase& writer, qint64 qt) { writer.deleteVocabulary(qt); }, {{"Rust", 2}}},
        {{"addSynonym"},
         [](HistoryDatabase& writer, qint64 qt) { writer.addSynonym(qt, "Q T"); },
         {{"Qt", 3}, {"cute", 3}, {"Q T", 3}, {"Rust", 2}}},
        {{"deleteSynonym"},
         [](HistoryDatabase& writer, qint64 qt) { writer.deleteSynonym(*writer.getSynonyms(qt).value(0).id); },
         {{"Qt", 3}, {"Rust", 2}}},
        {{"importVocabulary"},
         [](HistoryDatabase& writer, qint64) {
             // The imported term is new, so it is appended after the existing keywords.
             writer.importVocabulary(R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 1,
                                         "vocabulary": [{"term": "Zig", "boost": 1, "synonyms": []}]})");
         },
         {{"Qt", 3}, {"cute", 3}, {"Rust", 2}, {"Zig", 1}}},
        {{"recordSavedVocabularyUnchanged"},
         [](HistoryDatabase& writer, qint64) { writer.saveRecord(dictation("Qt and Rust")); },
         {{"Qt", 3}, {"cute", 3}, {"Rust", 2}}},
    };
}

} // namespace

// Runs every write once per store, naming each run from the case name plus which store wrote; the
// saveRecord case writes outside the vocabulary and expects the list unchanged.
INSTANTIATE_TEST_SUITE_P(Writes, KeptKeywordsTest,
                         ::testing::Combine(::testing::ValuesIn(keywordWrites()), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_throughAnotherStore" : "_throughTheSameStore");
                         });
