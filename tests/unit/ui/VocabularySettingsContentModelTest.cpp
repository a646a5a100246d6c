/*
 * Tests the vocabulary settings page's model against a real store: seeding of example terms,
 * filtering by category chip and search text, the add and edit sheets, deleting, and export and
 * import through fake file panels. openWith writes terms straight into the store before open(), so
 * the page finds the store non-empty and seeds nothing. import() points the open panel at a file
 * in the test folder, runs the import, and returns the alert's message after dismissing it. Most
 * checks read the store back through database(), a separate connection, and use settle() to wait
 * for loads the page starts in the background.
 */
#include "VocabularyFixture.h"
#include "models/VocabularyExport.h"
#include "services/JsonFields.h"

#include <QFile>
#include <QSignalSpy>

#include <csignal>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>

namespace {

// The six examples in list order; the page lists newest first, so this is the reverse of their
// stored order, which getAllKeywords in the seeding test shows oldest first.
const QStringList examplesNewestFirst{"macOS", "GitHub", "API", "ChatGPT", "OpenAI", "Kubernetes"};

class VocabularySettingsContentModelTest : public VocabularyFixture {
protected:
    // Opens the page over a store that already holds terms, so that nothing is seeded.
    VocabularySettingsContentModel& openWith(const QList<VocabularySettingsContentModel::ExampleTerm>& terms)
    {
        // An empty category text stands for no category and is stored as std::nullopt; terms are
        // added in the given order, so the page later lists them reversed.
        for (const auto& term : terms)
            database().addVocabulary(term.term, term.category.isEmpty() ? std::nullopt : std::optional(term.category),
                                     term.boost, term.synonyms);
        return open();
    }

    void writeFile(const QString& name, const QByteArray& contents)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // ASSERT macros return from this void helper only, so a failed write ends the helper while
        // the calling test carries on with the failure recorded.
        ASSERT_EQ(file.write(contents), contents.size());
    }

    QByteArray readFile(const QString& name) const
    {
        QFile file(path(name));
        // A marker text instead of an empty array, so a missing file never equals an expected
        // empty content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }

    // Imports the file `name` through the open panel and returns the alert's message.
    QString import(const QString& name)
    {
        panels.answer = path(name);
        runTask(model->importVocabulary());
        // Every import, whether it succeeds or fails, ends in the alert; dismissing it leaves the
        // page ready for the next import in the same test.
        EXPECT_TRUE(model->showingExportAlert());
        QString message = model->exportMessage();
        model->dismissExportAlert();
        return message;
    }

    static QByteArray document(const QByteArray& items)
    {
        // Wraps the item texts in a document carrying an export date, which the NoDate case shows
        // an import requires, and version 1.
        return R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 1, "vocabulary": [)" + items + "]}";
    }
};

} // namespace

TEST_F(VocabularySettingsContentModelTest, AnEmptyStoreIsSeededWithTheSixExamplesAndTheirSynonyms)
{
    // Built without a shell first, so the state before any load can be checked: loading from the
    // start and zero terms in the title.
    model = std::make_unique<VocabularySettingsContentModel>();
    EXPECT_TRUE(model->isLoading()) << "the spinner shows from the start";
    EXPECT_EQ(model->termsTitle(), "Terms (0)");
    model->setShell(&shell);
    ASSERT_TRUE(settled());

    EXPECT_EQ(shownTerms(), examplesNewestFirst);
    EXPECT_EQ(model->termsTitle(), "Terms (6)");
    // The first chip counts the whole list; the others count the terms of their own category.
    EXPECT_EQ(chipCounts(), (QList<qint64>{6, 0, 1, 3, 2, 0}));
    EXPECT_EQ(role(rowOf("Kubernetes"), VocabularyListModel::SynonymsTextRole), "Synonyms: K8s, k8s");
    EXPECT_EQ(role(rowOf("ChatGPT"), VocabularyListModel::FilledDotsRole), 4);
    EXPECT_EQ(role(rowOf("ChatGPT"), VocabularyListModel::CategoryRole), "product");
    // Stored oldest term first, each term followed by its synonyms, and each keyword carries its
    // term's boost; for example ChatGPT, chat GPT and GPT are all at 4.
    EXPECT_EQ(database().getAllKeywords(), (QList<VocabularyKeyword>{{"Kubernetes", 3},
                                                                     {"K8s", 3},
                                                                     {"k8s", 3},
                                                                     {"OpenAI", 3},
                                                                     {"open AI", 3},
                                                                     {"ChatGPT", 4},
                                                                     {"chat GPT", 4},
                                                                     {"GPT", 4},
                                                                     {"API", 2},
                                                                     {"api", 2},
                                                                     {"GitHub", 3},
                                                                     {"git hub", 3},
                                                                     {"macOS", 2},
                                                                     {"Mac OS", 2},
                                                                     {"mac os", 2}}));

    // A page built again loads again and seeds nothing more.
    open();
    EXPECT_EQ(shownTerms(), examplesNewestFirst);
    // Still six rows after a second open, so seeding happens only on an empty store.
    EXPECT_EQ(database().getVocabulary().size(), 6);
}

TEST_F(VocabularySettingsContentModelTest, DeletingTheLastTermBringsTheExamplesBackAndATermWithoutRowDoesNothing)
{
    openWith({{"only", "", 2, {}}});
    ASSERT_EQ(shownTerms(), QStringList{"only"});

    // A term without an id names no row, so the call leaves both the store and the list unchanged.
    runTask(model->deleteVocabulary(CustomVocabulary{.id = std::nullopt, .term = "only"}));
    EXPECT_EQ(shownTerms(), QStringList{"only"});

    // Deleting the only term empties the store, and the load that follows seeds the examples
    // again.
    model->deleteTerm(0);
    ASSERT_TRUE(shows("macOS"));
    EXPECT_EQ(shownTerms(), examplesNewestFirst);
}

// The list narrows by the selected chip's key, compared exactly, and by the search text as typed
// (untrimmed, any letter case) in the term texts alone; the chips always count the whole list.
TEST_F(VocabularySettingsContentModelTest, FiltersByExactCategoryAndBySearchingTheTermTexts)
{
    // Chosen so that the keys Person and person differ only in case, actor and the empty key
    // belong to no chip, and Ada Lovelace matches API only through a synonym.
    openWith({{"api", "technical", 2, {}},
              {"OpenAPI", "product", 3, {}},
              {"Rapid", "", 1, {}},
              {"REST api", "technical", 2, {}},
              {"Person Term", "Person", 2, {}},
              {"Ada Lovelace", "person", 5, {"API"}},
              {"Mr Imported", "actor", 2, {}}});
    const QStringList all{"Mr Imported", "Ada Lovelace", "Person Term", "REST api", "Rapid", "OpenAPI", "api"};
    ASSERT_EQ(shownTerms(), all);
    // Seven in All; chip 1 holds only Ada Lovelace, and the 2 and the 1 are the two technical
    // terms and the one product term. Rapid, Person Term and Mr Imported are counted only in All.
    EXPECT_EQ(chipCounts(), (QList<qint64>{7, 1, 0, 2, 1, 0}));
    EXPECT_EQ(model->emptyText(), "No vocabulary yet");
    // Every row but the last shows a divider.
    for (int row = 0; row < all.size(); ++row)
        EXPECT_EQ(role(row, VocabularyListModel::ShowsDividerRole), row < all.size() - 1) << row;

    QSignalSpy filters(model.get(), &VocabularySettingsContentModel::filtersChanged);
    // The match ignores letter case: "API" finds api, REST api, OpenAPI and Rapid, but not Ada
    // Lovelace, whose only link is its synonym.
    model->setSearchText("API");
    EXPECT_EQ(shownTerms(), (QStringList{"REST api", "Rapid", "OpenAPI", "api"})) << "a synonym is not searched";
    EXPECT_EQ(model->termsTitle(), "Terms (4)");
    // The leading blank is kept, so only "REST api" contains " api"; as the only row, it shows no
    // divider.
    model->setSearchText(" api");
    EXPECT_EQ(shownTerms(), QStringList{"REST api"});
    EXPECT_EQ(role(0, VocabularyListModel::ShowsDividerRole), false);

    model->setSearchText("");
    // Chip 1's key is exactly "person", so Person Term is left out.
    model->chooseCategoryChip(1);
    EXPECT_EQ(model->selectedCategory(), "person");
    EXPECT_EQ(shownTerms(), QStringList{"Ada Lovelace"}) << "Person with a capital is another key";
    model->chooseCategoryChip(1);
    EXPECT_EQ(model->selectedCategory(), "person") << "the selected chip stays selected";
    model->setSearchText("zzz");
    EXPECT_TRUE(shownTerms().isEmpty());
    EXPECT_EQ(model->emptyText(), "No matching terms");
    model->setSearchText("LOVE");
    EXPECT_EQ(shownTerms(), QStringList{"Ada Lovelace"});
    EXPECT_EQ(model->termsTitle(), "Terms (1)");
    EXPECT_EQ(chipCounts(), (QList<qint64>{7, 1, 0, 2, 1, 0}));

    // Chip 5 counts 0, so the list is empty, and the text stays "No matching terms" after the
    // search is cleared.
    model->chooseCategoryChip(5);
    EXPECT_TRUE(shownTerms().isEmpty());
    EXPECT_EQ(model->emptyText(), "No matching terms");
    model->setSearchText("");
    EXPECT_EQ(model->emptyText(), "No matching terms") << "a chip alone is a filter";
    model->chooseCategoryChip(0);
    EXPECT_EQ(model->selectedCategory(), std::nullopt);
    EXPECT_EQ(shownTerms(), all) << "only All lists a key that no chip has";
    // GE rather than EQ, since the checks above do not settle whether repeated or unchanged
    // choices emit.
    EXPECT_GE(filters.size(), 7);
}

TEST_F(VocabularySettingsContentModelTest, TheAddSheetStoresTheTermAsTypedWithItsSynonymsAndCloses)
{
    openWith({{"API", "technical", 2, {"api"}}});
    QSignalSpy sheets(model.get(), &VocabularySettingsContentModel::addSheetChanged);
    model->openAddSheet();
    VocabularySheetModel* sheet = model->addSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->isEdit());
    EXPECT_EQ(sheet->term(), "");
    EXPECT_EQ(sheet->selectedCategory(), std::nullopt);
    // A new sheet starts at boost 2, both as text and as the slider's value.
    EXPECT_EQ(sheet->boostText(), "2");
    EXPECT_EQ(sheet->sliderValue(), 2.0);
    EXPECT_EQ(sheet->synonymsText(), "");

    // The term keeps its blanks: it is stored and shown as "  Sondrel " exactly.
    sheet->setTerm("  Sondrel ");
    sheet->chooseCategory(0);
    sheet->moveSlider(5.0);
    // A piece of blanks between two commas stores no synonym.
    sheet->setSynonymsText("Sondrell, , sondrel app,");
    sheet->save();
    ASSERT_TRUE(settle([&] { return model->addSheet() == nullptr; })) << "closed once the store took it";
    // Two addSheetChanged signals: one on opening and one on closing.
    EXPECT_EQ(sheets.size(), 2);
    ASSERT_TRUE(shows("  Sondrel "));

    const std::optional<CustomVocabulary> stored = storedTerm("  Sondrel ");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->category, "person");
    EXPECT_EQ(stored->boost, 5);
    EXPECT_EQ(storedSynonyms("  Sondrel "), (QStringList{"Sondrell", "sondrel app"}));
    EXPECT_EQ(role(rowOf("  Sondrel "), VocabularyListModel::SynonymsTextRole), "Synonyms: Sondrell, sondrel app");

    // Opened again, the sheet starts afresh; a term already stored keeps the sheet open with what was
    // typed, and nothing is written.
    model->openAddSheet();
    sheet = model->addSheet();
    EXPECT_EQ(sheet->term(), "");
    EXPECT_EQ(sheet->boostText(), "2");
    sheet->setTerm("API");
    sheet->setSynonymsText("other");
    // The duplicate check runs before any write, so no load starts and this spy stays empty.
    QSignalSpy loading(model.get(), &VocabularySettingsContentModel::isLoadingChanged);
    sheet->save();
    EXPECT_EQ(model->addSheet(), sheet);
    EXPECT_EQ(sheet->saveError(), "This term is already in your vocabulary");
    EXPECT_EQ(sheet->synonymsText(), "other");
    EXPECT_EQ(loading.size(), 0);
    // The existing API term keeps its own synonym; "other" was not added to it.
    EXPECT_EQ(storedSynonyms("API"), QStringList{"api"});
    EXPECT_FALSE(model->showingExportAlert());

    // Cancel stores nothing.
    model->addSheet()->setTerm("never");
    model->addSheet()->cancel();
    EXPECT_EQ(model->addSheet(), nullptr);
    runTask(model->loadVocabulary());
    EXPECT_FALSE(storedTerm("never"));
}

TEST_F(VocabularySettingsContentModelTest, TheEditSheetWritesTheTermAndReplacesItsSynonyms)
{
    openWith({{"Kubernetes", "technical", 3, {"K8s", "k8s"}}, {"Docker", "", 2, {}}});
    // The id of the second synonym, k8s, is recorded to show later that an unchanged synonym is
    // stored again as a new row.
    const qint64 oldK8sId = database().getSynonyms(storedTerm("Kubernetes")->id.value()).value(1).id.value();

    model->editTerm(rowOf("Kubernetes"));
    VocabularySheetModel* sheet = model->editSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isEdit());
    EXPECT_EQ(sheet->term(), "Kubernetes");
    EXPECT_EQ(sheet->selectedCategory(), "technical");
    EXPECT_EQ(sheet->boostText(), "3");
    EXPECT_EQ(sheet->synonymsText(), "K8s, k8s");

    sheet->setTerm("Kubernetes ");
    sheet->moveSlider(4.0);
    // The field is split at commas into "k8s", an empty piece that is skipped, and "kube".
    sheet->setSynonymsText("k8s, , kube");
    sheet->save();
    ASSERT_TRUE(settle([&] { return model->editSheet() == nullptr; }));
    ASSERT_TRUE(shows("Kubernetes "));

    const std::optional<CustomVocabulary> stored = storedTerm("Kubernetes ");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->category, "technical");
    EXPECT_EQ(stored->boost, 4);
    // Replaced, not compared: the empty text is skipped and the unchanged k8s is a new row.
    EXPECT_EQ(storedSynonyms("Kubernetes "), (QStringList{"k8s", "kube"}));
    EXPECT_NE(database().getSynonyms(stored->id.value()).value(0).id, oldK8sId);

    // A term without synonyms opens an empty field.
    model->editTerm(rowOf("Docker"));
    EXPECT_EQ(model->editSheet()->synonymsText(), "");
    model->editSheet()->cancel();
    EXPECT_EQ(model->editSheet(), nullptr);
}

// Renaming a term onto another one is refused, and the term keeps its synonyms too: the edit is
// written as one or not at all. The mend: the sheet stays open with the edit and says why, also when
// another writer took the text after the page loaded, so that the store refused it.
TEST_F(VocabularySettingsContentModelTest, AFailedEditLeavesTheTermAndItsSynonymsAsTheyWere)
{
    openWith({{"Kubernetes", "technical", 3, {"K8s", "k8s"}}, {"API", "technical", 2, {"api"}}});
    QSignalSpy loading(model.get(), &VocabularySettingsContentModel::isLoadingChanged);

    model->editTerm(rowOf("Kubernetes"));
    VocabularySheetModel* sheet = model->editSheet();
    sheet->setTerm("API");
    sheet->moveSlider(1.0);
    sheet->setSynonymsText("lost, gone");
    sheet->save();
    EXPECT_EQ(model->editSheet(), sheet);
    EXPECT_EQ(sheet->saveError(), "This term is already in your vocabulary");
    EXPECT_EQ(loading.size(), 0) << "refused before anything is written";

    // Kube is added behind the page's back, so the page's loaded list does not know it and this
    // rename gets as far as the store.
    database().addVocabulary("Kube", std::nullopt, 2, {});
    sheet->setTerm("Kube");
    EXPECT_EQ(sheet->saveError(), "");
    sheet->save();
    // This refusal comes from the store, after the save has started, so the test waits for the
    // error text to appear.
    ASSERT_TRUE(settle([&] { return !sheet->saveError().isEmpty(); }));
    EXPECT_EQ(sheet->saveError(), "This term is already in your vocabulary");
    EXPECT_EQ(model->editSheet(), sheet);
    EXPECT_EQ(sheet->synonymsText(), "lost, gone");
    EXPECT_EQ(sheet->boostText(), "1");

    // The old boost and synonyms remain, so neither the term update nor the synonym replacement
    // was applied by half.
    EXPECT_EQ(storedTerm("Kubernetes")->boost, 3);
    EXPECT_EQ(storedSynonyms("Kubernetes"), (QStringList{"K8s", "k8s"}));
    EXPECT_EQ(storedSynonyms("API"), QStringList{"api"});
    // After the store's refusal the list was loaded again and now shows Kube as the newest term.
    EXPECT_EQ(shownTerms(), (QStringList{"Kube", "API", "Kubernetes"})) << "the list shows what the store holds";
    EXPECT_FALSE(model->showingExportAlert());
}

// The mend: an edit that leaves the synonyms field alone leaves the stored synonyms alone, also those
// that the field could not give back (one holding a comma, one with blanks at its ends).
TEST_F(VocabularySettingsContentModelTest, AnEditThatLeavesTheSynonymsAloneKeepsThemAsStored)
{
    openWith({{"Kubernetes", "technical", 3, {"K8s, the short one", " kube "}}});
    const QList<VocabularySynonym> before = database().getSynonyms(storedTerm("Kubernetes")->id.value());

    model->editTerm(rowOf("Kubernetes"));
    model->editSheet()->moveSlider(5.0);
    model->editSheet()->save();
    ASSERT_TRUE(settle([&] { return model->editSheet() == nullptr && !model->isLoading(); }));

    EXPECT_EQ(storedTerm("Kubernetes")->boost, 5);
    // Compared with the list read before the edit.
    EXPECT_EQ(database().getSynonyms(storedTerm("Kubernetes")->id.value()), before);
}

TEST_F(VocabularySettingsContentModelTest, DeletingATermTakesItsSynonymsWithIt)
{
    openWith({{"Kubernetes", "technical", 3, {"K8s", "k8s"}}, {"API", "technical", 2, {"api"}}});
    const qint64 id = storedTerm("Kubernetes")->id.value();

    model->deleteTerm(rowOf("Kubernetes"));
    ASSERT_TRUE(shows("Kubernetes", false));
    EXPECT_EQ(shownTerms(), QStringList{"API"});
    EXPECT_TRUE(database().getSynonyms(id).isEmpty());
    EXPECT_EQ(database().getAllKeywords(), (QList<VocabularyKeyword>{{"API", 2}, {"api", 2}}));
    // The page's synonym map keeps an entry for the remaining term only.
    EXPECT_TRUE(model->synonymsByVocabId().keys() == QList<qint64>{storedTerm("API")->id.value()});
}

TEST_F(VocabularySettingsContentModelTest, AnExportImportsIntoAnotherStoreWithItsCategoriesBoostsAndSynonyms)
{
    // Edge cases: a boost of 0, a boost of 9 above the five dots, a slash in a term, and a
    // repeated synonym "x".
    openWith(
        {{"Ada Lovelace", "person", 5, {"Ada", "Countess"}}, {"gRPC", "", 0, {}}, {"a/b", "technical", 9, {"x", "x"}}});
    panels.answer = path("chosen/vocabulary.json");
    QDir().mkpath(path("chosen"));

    runTask(model->exportVocabulary());
    ASSERT_EQ(panels.requests.size(), 1);
    EXPECT_EQ(panels.requests[0].kind, FakeFilePanels::Kind::save);
    EXPECT_EQ(panels.requests[0].proposedName, "vocabulary_export.json");
    EXPECT_EQ(panels.requests[0].type, (FilePanels::FileType{"JSON", "json"}));
    EXPECT_TRUE(model->showingExportAlert());
    EXPECT_EQ(model->exportMessage(), "Vocabulary exported successfully!");
    // The written file equals the store's own export byte for byte.
    EXPECT_EQ(readFile("chosen/vocabulary.json"), database().exportVocabulary());
    model->dismissExportAlert();
    EXPECT_FALSE(model->showingExportAlert());

    // Another store, which seeds its examples as it first appears, takes the three terms.
    SettingsViewModel otherShell(settingsServices(
        [this] { return std::make_unique<HistoryManager>(clock, log, path("other"), QStringLiteral("en_US")); }));
    // The page now uses a second shell whose store lives in path("other"), so the import lands in
    // a fresh store that seeds its examples first.
    model = std::make_unique<VocabularySettingsContentModel>();
    model->setShell(&otherShell);
    ASSERT_TRUE(settled());
    ASSERT_EQ(shownTerms(), examplesNewestFirst);
    QSignalSpy loading(model.get(), &VocabularySettingsContentModel::isLoadingChanged);
    EXPECT_EQ(import("chosen/vocabulary.json"), "Imported 3 vocabulary items!");
    // Two isLoadingChanged signals: the reload after the import turns loading on and then off
    // again.
    ASSERT_TRUE(settle([&] { return loading.size() == 2 && !model->isLoading(); }));
    EXPECT_EQ(panels.requests.value(1).kind, FakeFilePanels::Kind::open);
    EXPECT_EQ(panels.requests.value(1).type, (FilePanels::FileType{"JSON", "json"}));
    // The three imported terms list above the examples, in the same order they had in the first
    // store.
    EXPECT_EQ(shownTerms().mid(0, 3), (QStringList{"Ada Lovelace", "gRPC", "a/b"}));
    HistoryDatabase other(path("other"), clock, log, QStringLiteral("en_US"));
    // mid(15) skips the 15 keywords of the seeded examples; both "x" synonyms were kept, and each
    // keyword carries its term's boost.
    EXPECT_EQ(other.getAllKeywords().mid(15),
              (QList<VocabularyKeyword>{
                  {"a/b", 9}, {"x", 9}, {"x", 9}, {"gRPC", 0}, {"Ada Lovelace", 5}, {"Ada", 5}, {"Countess", 5}}));
    EXPECT_EQ(role(rowOf("Ada Lovelace"), VocabularyListModel::CategoryRole), "person");
    EXPECT_EQ(role(rowOf("a/b"), VocabularyListModel::FilledDotsRole), 5) << "a boost of 9 fills the five dots";
    EXPECT_EQ(role(rowOf("gRPC"), VocabularyListModel::FilledDotsRole), 0);

    // Everything there already: nothing added, and the list is loaded again; the word stays "items".
    EXPECT_EQ(import("chosen/vocabulary.json"), "Imported 0 vocabulary items!");
    // Even with nothing added the page reloads, giving two more signals, four in all.
    ASSERT_TRUE(settle([&] { return loading.size() == 4 && !model->isLoading(); }));
    writeFile("one.json", document(R"({"term": "new", "boost": 2, "synonyms": []})"));
    EXPECT_EQ(import("one.json"), "Imported 1 vocabulary items!");
    ASSERT_TRUE(settled());
    // The page is released here, while otherShell, the local it was given, still exists.
    model.reset();
}

// One malformed import: a name for the test instance and for printing, the file's bytes, and the
// expected alert text.
struct MalformedCase {
    const char* name;
    QByteArray contents;
    const char* message;

    // Prints only the name, so a failing case is reported by name rather than by its bytes.
    friend void PrintTo(const MalformedCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class MalformedImportTest : public VocabularySettingsContentModelTest,
                            public ::testing::WithParamInterface<MalformedCase> {};

// A document that is not a vocabulary document stores nothing, says why, and leaves the list alone.
TEST_P(MalformedImportTest, IsRefusedWithTheReasonAndNoReload)
{
    openWith({{"kept", "", 2, {}}});
    writeFile("bad.json", GetParam().contents);
    QSignalSpy loading(model.get(), &VocabularySettingsContentModel::isLoadingChanged);

    EXPECT_EQ(import("bad.json"), QString::fromUtf8(GetParam().message));
    // Gives any reload that the import might start a moment to reach the spy.
    QTest::qWait(50);
    EXPECT_EQ(loading.size(), 0);
    // Only the "kept" term is stored.
    EXPECT_EQ(database().getVocabulary().size(), 1);
}

// Items are numbered from 1 in the messages: BoostAsText fails at item 2 after a valid item 1, and
// NoTerm fails at item 3; the last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedImportTest,
    ::testing::Values(
        MalformedCase{"NotJson", "vocabulary: none", "Import failed: This file is not a vocabulary export"},
        MalformedCase{"EmptyFile", "", "Import failed: This file is not a vocabulary export"},
        MalformedCase{"NotAnObject", "[]", "Import failed: This file is not a vocabulary export"},
        MalformedCase{"NoSynonyms",
                      R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 1,
                          "vocabulary": [{"term": "t", "boost": 2}]})",
                      "Import failed: Item 1 has no list of synonyms"},
        MalformedCase{"BoostAsText",
                      R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 1,
                          "vocabulary": [{"term": "t", "boost": 2, "synonyms": []},
                                         {"term": "u", "boost": "2", "synonyms": []}]})",
                      "Import failed: The boost of item 2 is not a whole number"},
        MalformedCase{"NoTerm",
                      R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 1,
                          "vocabulary": [{"term": "t", "boost": 2, "synonyms": []},
                                         {"term": "u", "boost": 2, "synonyms": []},
                                         {"boost": 2, "synonyms": []}]})",
                      "Import failed: Item 3 has no term"},
        MalformedCase{"TermAsNumber",
                      R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 1,
                          "vocabulary": [{"term": 7, "boost": 2, "synonyms": []}]})",
                      "Import failed: The term of item 1 is not text"},
        MalformedCase{"NoDate", R"({"version": 1, "vocabulary": []})", "Import failed: This file has no export date"},
        MalformedCase{"DateNotADate", R"({"exportedAt": "yesterday", "version": 1, "vocabulary": []})",
                      "Import failed: The export date of this file is not a date and time"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VocabularySettingsContentModelTest, AFileLargerThanTenMegabytesIsRefusedUnread)
{
    openWith({{"kept", "", 2, {}}});
    // Exactly the largest size taken: a document padded with blanks.
    QByteArray largest = document(R"({"term": "largest", "boost": 2, "synonyms": []})");
    // The padding brings the document to exactly maximumImportSize bytes; larger.json adds one
    // more blank and is refused.
    largest.append(QByteArray(VocabularySettingsContentModel::maximumImportSize - largest.size(), ' '));
    writeFile("largest.json", largest);
    EXPECT_EQ(import("largest.json"), "Imported 1 vocabulary items!");

    writeFile("larger.json", largest + ' ');
    EXPECT_EQ(import("larger.json"), "Import failed: The file is larger than 10 MB.");
    // A device that has no size is read no further than the limit.
    panels.answer = QStringLiteral("/dev/zero");
    runTask(model->importVocabulary());
    EXPECT_EQ(model->exportMessage(), "Import failed: The file is larger than 10 MB.");
    // "kept" plus "largest"; neither refused file added anything.
    EXPECT_EQ(database().getVocabulary().size(), 2);
}

// The store stopped at the second of three terms: the first stays stored, and the list shows it.
TEST_F(VocabularySettingsContentModelTest, AnImportStoppedPartWayReloadsSoThatWhatItAddedIsShown)
{
    openWith({{"kept", "", 2, {}}});
    database();
    // A trigger added over a separate connection makes the store abort any insert of "second", and
    // its message "term refused" is what the alert shows.
    SQLite::Database(QDir(storeFolder()).filePath(QString::fromLatin1(HistoryDatabase::fileName)).toStdString(),
                     SQLite::OPEN_READWRITE)
        .exec("CREATE TRIGGER refuse BEFORE INSERT ON custom_vocabulary WHEN NEW.term = 'second' "
              "BEGIN SELECT RAISE(ABORT, 'term refused'); END");
    writeFile("three.json", document(R"({"term": "first", "boost": 2, "synonyms": []},
                                        {"term": "second", "boost": 2, "synonyms": []},
                                        {"term": "third", "boost": 2, "synonyms": []})"));

    EXPECT_EQ(import("three.json"), "Import failed: term refused");
    ASSERT_TRUE(shows("first"));
    // "first" was stored before the abort, and "third" was never reached.
    EXPECT_EQ(shownTerms(), (QStringList{"first", "kept"}));
}

TEST_F(VocabularySettingsContentModelTest, AFileThatCannotBeReadIsReportedWithoutReload)
{
    openWith({{"kept", "", 2, {}}});
    QSignalSpy loading(model.get(), &VocabularySettingsContentModel::isLoadingChanged);
    // The alert carries the system's error text for each file.
    EXPECT_EQ(import("missing.json"), "Import failed: No such file or directory");
    QDir().mkpath(path("folder.json"));
    EXPECT_EQ(import("folder.json"), "Import failed: Is a directory");
    EXPECT_EQ(loading.size(), 0);
}

// A file size limit makes writing fail halfway: the file that was there stays whole, and no partial
// copy is left beside it.
TEST_F(VocabularySettingsContentModelTest, AnExportReplacesTheFileWholeOrNotAtAll)
{
    // The 4000-character synonym makes the export larger than the 1000-byte file limit set below.
    openWith({{"Kubernetes", "technical", 3, {QString(4000, u'k')}}});
    writeFile("export.json", "the previous export");
    panels.answer = path("export.json");
    // The panel stays open until choose() is called, so the limit can be lowered between the panel
    // opening and its answer.
    panels.staysOpen = true;

    QCoro::Task<> exporting = model->exportVocabulary();
    ASSERT_TRUE(settle([&] { return panels.isOpen(); }));
    {
        // Ignoring SIGXFSZ turns a write past the limit into a failed write instead of ending the
        // process; the limit and the handler are both restored before the assertion that might
        // return.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit small = previous;
        small.rlim_cur = 1000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        panels.choose(path("export.json"));
        const bool failed = settle([&] { return model->showingExportAlert(); });
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
        ASSERT_TRUE(failed);
    }
    // The export task is finished only after the limit is back.
    runTask(std::move(exporting));
    EXPECT_EQ(model->exportMessage(), "Export failed: The file could not be written in full.");
    EXPECT_EQ(readFile("export.json"), "the previous export");
    // The folder holds only the original file, so no partial copy was left beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"export.json"});

    model->dismissExportAlert();
    panels.staysOpen = false;
    // With the limit restored, the same export succeeds and writes the store's export.
    runTask(model->exportVocabulary());
    EXPECT_EQ(model->exportMessage(), "Vocabulary exported successfully!");
    EXPECT_EQ(readFile("export.json"), database().exportVocabulary());
}

TEST_F(VocabularySettingsContentModelTest, ACancelledPanelShowsNothing)
{
    openWith({{"kept", "", 2, {}}});
    QSignalSpy loading(model.get(), &VocabularySettingsContentModel::isLoadingChanged);
    // No answer stands for a cancelled panel; both panels were still shown, as the request count
    // shows.
    panels.answer.reset();
    runTask(model->exportVocabulary());
    runTask(model->importVocabulary());
    EXPECT_EQ(panels.requests.size(), 2);
    EXPECT_FALSE(model->showingExportAlert());
    EXPECT_EQ(model->exportMessage(), "");
    EXPECT_EQ(loading.size(), 0);
}

TEST_F(VocabularySettingsContentModelTest, WithoutAStoreAPageShowsAnEmptyListAndDoesNothing)
{
    // A file where the store's folder should be: the store cannot be opened.
    QFile blocking(storeFolder());
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.close();
    open();
    EXPECT_FALSE(model->isLoading());
    EXPECT_TRUE(shownTerms().isEmpty());
    EXPECT_EQ(model->emptyText(), "No vocabulary yet");

    QSignalSpy loading(model.get(), &VocabularySettingsContentModel::isLoadingChanged);
    runTask(model->addVocabulary("term", std::nullopt, 2, {}));
    // Each action fails without a store, is logged, and starts no reload.
    runTask(model->updateVocabulary(CustomVocabulary{.id = 1, .term = "term"}, {}));
    runTask(model->deleteVocabulary(CustomVocabulary{.id = 1, .term = "term"}));
    EXPECT_EQ(loading.size(), 0) << "nothing is loaded again";
    // What the page shows nobody reaches the program's log.
    QStringList logged;
    // Keeps only the part of each line before " failed: ", so the check does not depend on the
    // error text.
    for (const QString& line : log.lines())
        if (line.startsWith("[Vocabulary] "))
            logged.append(line.section(" failed: ", 0, 0));
    EXPECT_EQ(logged, (QStringList{"[Vocabulary] Opening the store", "[Vocabulary] Adding a term",
                                   "[Vocabulary] Updating a term", "[Vocabulary] Deleting a term"}));

    panels.answer = path("any.json");
    runTask(model->exportVocabulary());
    // Export needs its document before asking for a file, so no panel opens; import asks for the
    // file first.
    EXPECT_TRUE(panels.requests.isEmpty()) << "no panel without a document";
    runTask(model->importVocabulary());
    EXPECT_EQ(panels.requests.size(), 1) << "the open panel comes first";
    EXPECT_FALSE(model->showingExportAlert());
}

// A page that goes while its work is under way takes nothing with it: the store finishes what it was
// given, and what comes back is dropped.
TEST_F(VocabularySettingsContentModelTest, WorkThatEndsAfterThePageWentIsDroppedSafely)
{
    openWith({{"kept", "", 2, {}}});
    model->openAddSheet();
    model->addSheet()->setTerm("added late");
    model->addSheet()->save();
    model->deleteTerm(rowOf("kept"));
    // The load's task is discarded unawaited, and the page is released with all four actions still
    // under way.
    static_cast<void>(model->loadVocabulary());
    model.reset();
    ASSERT_TRUE(storesClosed());
    // The store finished both the add and the delete it was given.
    EXPECT_TRUE(storedTerm("added late"));
    EXPECT_FALSE(storedTerm("kept"));

    // The save panel was open when the page went: the chosen file is still written, without an alert.
    open();
    panels.staysOpen = true;
    panels.answer.reset();
    static_cast<void>(model->exportVocabulary());
    ASSERT_TRUE(settle([&] { return panels.isOpen(); }));
    model.reset();
    // Answering after the page is gone still writes the file, and no page is left to show an
    // alert.
    panels.choose(path("late.json"));
    ASSERT_TRUE(settle([&] { return QFile::exists(path("late.json")); }));
    EXPECT_EQ(readFile("late.json"), database().exportVocabulary());
}
