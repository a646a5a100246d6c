/*
 * Checks the vocabulary sheet model, the synonyms parser it relies on and the vocabulary list
 * model's row data, all through public calls and the callbacks the sheet is built with. The sheet
 * is built either without a term, as the add sheet, or with a stored term and its synonyms, as the
 * edit sheet. Save hands a vocabulary and an optional synonym list to the save callback. Save then
 * stays disabled until refuse() answers, so each test calls refuse() between saves. Cancel only
 * reaches the cancel callback. The list model tests cover the boost dots, category colours, badges
 * and the joined synonyms text.
 */
#include "ui/vocabulary/VocabularySheetModel.h"

#include "QtPrinters.h"
#include "ui/vocabulary/SynonymsText.h"
#include "ui/vocabulary/VocabularyCategories.h"
#include "ui/vocabulary/VocabularyListModel.h"

#include <QTimeZone>

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace {

// One parse case: the name labels the generated test, text is the raw field and synonyms is the
// list parse() must return.
struct SynonymsCase {
    const char* name;
    QString text;
    QStringList synonyms;

    // Printing only the name makes gtest report the case label instead of dumping the struct's
    // bytes.
    friend void PrintTo(const SynonymsCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class SynonymsTextTest : public ::testing::TestWithParam<SynonymsCase> {};

// Turns each case's name into the generated test's suffix, so names must stay unique and use only
// letters, digits and underscores.
const auto caseName = [](const auto& info) {
    return std::string(info.param.name);
};

} // namespace

TEST_P(SynonymsTextTest, ReadsTheFieldIntoAList)
{
    // Whole lists are compared, so order and repeated entries count.
    EXPECT_EQ(SynonymsText::parse(GetParam().text), GetParam().synonyms);
}

// Commas split the field, and each piece is trimmed of tabs and Unicode spaces. Pieces left empty
// are dropped, so ",,K8s,,k8s," gives two entries. Line breaks are not trimmed, so "a\n, b" gives
// "a\n" and "b". Repeats are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, SynonymsTextTest,
    ::testing::Values(SynonymsCase{"Empty", "", {}}, SynonymsCase{"TwoWithABlank", "K8s, k8s", {"K8s", "k8s"}},
                      SynonymsCase{"CommasInARowAndAtTheEnds", ",,K8s,,k8s,", {"K8s", "k8s"}},
                      // No empty synonym: it would go out as a keyword of nothing.
                      SynonymsCase{"BlanksBetweenCommasAreDropped", "a, ,b", {"a", "b"}},
                      SynonymsCase{"OnlyACommaABlankAndAComma", ", ,", {}},
                      SynonymsCase{"OnlyTabsAndUnicodeSpaces", QString::fromUtf16(u"\t,\u00a0"), {}},
                      SynonymsCase{"BlanksInsideStay", " chat GPT ", {"chat GPT"}},
                      SynonymsCase{"TabsAndUnicodeSpacesAreTrimmed",
                                   QString::fromUtf16(u"\tGPT\u00a0,\u3000gpt\u2009"),
                                   {"GPT", "gpt"}},
                      SynonymsCase{"LineBreaksAreNotTrimmed", "a\n, b", {"a\n", "b"}},
                      SynonymsCase{"RepeatsStay", "x, x", {"x", "x"}}),
    caseName);

// stored is what the database holds; savedAgain is what comes back once the joined field has been
// edited and parsed again.
struct RoundTripCase {
    const char* name;
    QStringList stored;
    QStringList savedAgain;

    friend void PrintTo(const RoundTripCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class SynonymsRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// An edit whose synonyms field was left as it opened hands back no synonyms, so that the stored ones
// stay as they are: read back from the joined field, some would not survive the trip. Once the field
// is edited, it is read again.
TEST_P(SynonymsRoundTripTest, AnEditLeavesSynonymsItsFieldDidNotChange)
{
    QList<VocabularySynonym> stored;
    for (const QString& text : GetParam().stored)
        stored.append({.id = stored.size() + 1, .vocabularyId = 7, .synonym = text});
    const CustomVocabulary term{.id = 7, .term = "term", .category = "technical", .boost = 3};
    std::optional<CustomVocabulary> saved;
    // Starting from a non-empty sentinel means the nullopt checks prove the callback wrote
    // nullopt, not that it left the value alone.
    std::optional<QStringList> savedSynonyms{QStringList{"(not saved)"}};
    VocabularySheetModel sheet(
        term, stored,
        [&](const CustomVocabulary& vocabulary, const std::optional<QStringList>& synonyms) {
            saved = vocabulary;
            savedSynonyms = synonyms;
        },
        [] {});

    // Only the boost changes here, so the save carries boost 5 but no synonym list.
    sheet.moveSlider(5.0);
    sheet.save();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->boost, 5);
    EXPECT_EQ(savedSynonyms, std::nullopt);

    // Typed into and back: still untouched.
    const QString opened = sheet.synonymsText();
    sheet.setSynonymsText(opened + "x");
    sheet.setSynonymsText(opened);
    // An empty refusal re-enables Save after the previous one without showing an error.
    sheet.refuse(QString());
    sheet.save();
    EXPECT_EQ(savedSynonyms, std::nullopt);

    // A trailing comma changes the text, but parsing drops the empty piece, so the list saved is
    // exactly what the opened field parses to.
    sheet.setSynonymsText(opened + ",");
    sheet.refuse(QString());
    sheet.save();
    EXPECT_EQ(savedSynonyms, GetParam().savedAgain);
}

// The cases show what does not survive the trip. A comma inside one synonym splits it ("a,b"
// becomes "a" and "b"), end blanks are trimmed, and empty synonyms vanish wherever they stand.
INSTANTIATE_TEST_SUITE_P(Cases, SynonymsRoundTripTest,
                         ::testing::Values(RoundTripCase{"Plain", {"K8s", "k8s"}, {"K8s", "k8s"}},
                                           RoundTripCase{"NoSynonyms", {}, {}},
                                           RoundTripCase{"ACommaSplitsOne", {"a,b"}, {"a", "b"}},
                                           RoundTripCase{"EndBlanksGo", {" x ", "y"}, {"x", "y"}},
                                           RoundTripCase{"AnEmptyOneFirstGoes", {"", "k"}, {"k"}},
                                           RoundTripCase{"AnEmptyOneAloneGoes", {""}, {}},
                                           RoundTripCase{"AnEmptyOneFurtherOnGoes", {"k", ""}, {"k"}}),
                         caseName);

TEST(VocabularySheetModelTest, TheAddSheetStartsEmptyAndSavesOnlyWithATerm)
{
    int saves = 0;
    int cancels = 0;
    CustomVocabulary saved;
    QStringList savedSynonyms;
    // Building without a term gives the add sheet, whose saved vocabulary has no id.
    VocabularySheetModel sheet(
        [&](const CustomVocabulary& vocabulary, const std::optional<QStringList>& synonyms) {
            ++saves;
            saved = vocabulary;
            // Mapping nullopt to "(none)" lets the isEmpty check below prove the add sheet passes
            // an empty list rather than nullopt.
            savedSynonyms = synonyms.value_or(QStringList{"(none)"});
        },
        [&] { ++cancels; });
    EXPECT_EQ(sheet.title(), "New Vocabulary");
    EXPECT_EQ(sheet.synonymsLabel(), "Synonyms (optional)");
    EXPECT_EQ(sheet.saveButtonText(), "Add Vocabulary");
    EXPECT_FALSE(sheet.canSave());
    sheet.save();
    EXPECT_EQ(saves, 0);

    // Save only needs a non-empty term; blanks are not trimmed first.
    sheet.setTerm("   ");
    EXPECT_TRUE(sheet.canSave()) << "blanks are a term";
    sheet.save();
    ASSERT_EQ(saves, 1);
    EXPECT_EQ(saved.term, "   ");
    EXPECT_EQ(saved.id, std::nullopt);
    EXPECT_EQ(saved.category, std::nullopt) << "no chip tapped, no category";
    // An untouched slider saves the default boost of 2.
    EXPECT_EQ(saved.boost, 2);
    EXPECT_TRUE(savedSynonyms.isEmpty());

    // Until the page answers, Save does nothing more; a refusal keeps everything and says why, until
    // the term changes.
    EXPECT_FALSE(sheet.canSave());
    sheet.save();
    EXPECT_EQ(saves, 1);
    sheet.refuse("This term is already in your vocabulary");
    EXPECT_TRUE(sheet.canSave());
    EXPECT_EQ(sheet.saveError(), "This term is already in your vocabulary");
    EXPECT_EQ(sheet.term(), "   ");
    // Any change to the term clears the error, even one that later goes back to the refused text.
    sheet.setTerm("  ");
    EXPECT_EQ(sheet.saveError(), "");
    sheet.setTerm("   ");

    // Chip 0 is "person" and chip 4 is "other". Tapping a selected chip keeps it selected, so a
    // category cannot be cleared once chosen.
    sheet.chooseCategory(0);
    EXPECT_EQ(sheet.selectedCategory(), "person");
    sheet.chooseCategory(0);
    EXPECT_EQ(sheet.selectedCategory(), "person") << "no chip deselects";
    EXPECT_TRUE(sheet.categories()->data(sheet.categories()->index(0), CategoryChipListModel::IsSelectedRole).toBool());
    sheet.chooseCategory(4);
    EXPECT_EQ(sheet.selectedCategory(), "other");
    sheet.moveSlider(5.0);
    EXPECT_EQ(sheet.boostText(), "5");
    sheet.save();
    EXPECT_EQ(saved.category, "other");
    EXPECT_EQ(saved.boost, 5);

    sheet.cancel();
    EXPECT_EQ(cancels, 1);
    // Cancel runs the cancel callback only; the save count stays at the two saves made earlier.
    EXPECT_EQ(saves, 2) << "cancel never saves";
}

// A stored boost outside the slider's range is shown as it is and kept unless the slider moves.
TEST(VocabularySheetModelTest, TheEditSheetKeepsWhatItDoesNotShowAndABoostNotMoved)
{
    // Boost 9 is above the slider's range and "actor" matches no chip, so neither can be shown as
    // a slider position or a selected chip.
    const CustomVocabulary term{.id = 12,
                                .term = "Imported",
                                .category = "actor",
                                .boost = 9,
                                .addedAt = QDateTime(QDate(2025, 1, 2), QTime(3, 4), QTimeZone::utc())};
    std::optional<CustomVocabulary> saved;
    VocabularySheetModel sheet(
        term, {}, [&](const CustomVocabulary& vocabulary, const std::optional<QStringList>&) { saved = vocabulary; },
        [] {});
    EXPECT_EQ(sheet.title(), "Edit Vocabulary");
    EXPECT_EQ(sheet.synonymsLabel(), "Synonyms");
    EXPECT_EQ(sheet.saveButtonText(), "Save Changes");
    EXPECT_EQ(sheet.boostText(), "9");
    EXPECT_EQ(sheet.sliderValue(), 9.0);
    CategoryChipListModel& chips = *sheet.categories();
    // No chip matches "actor", so every row reports unselected.
    for (int row = 0; row < chips.rowCount(); ++row)
        EXPECT_FALSE(chips.data(chips.index(row), CategoryChipListModel::IsSelectedRole).toBool()) << row;

    sheet.save();
    // With nothing edited, the saved vocabulary equals the stored one field for field.
    EXPECT_EQ(saved, term) << "the id, addedAt, an unknown category and the boost come back unchanged";

    // The slider value is cut down to a whole boost: 3.7 gives 3, not 4. A NaN move is ignored and
    // leaves 3.
    sheet.moveSlider(3.7);
    EXPECT_EQ(sheet.boostText(), "3");
    sheet.moveSlider(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(sheet.boostText(), "3");
    // Needed because the save above still disables Save.
    sheet.refuse(QString());
    sheet.save();
    EXPECT_EQ(saved->boost, 3);
}

TEST(VocabularyListModelTest, DotsHoldTheBoostToZeroToFive)
{
    // filledDots clamps the boost to 0 to 5. The qint64 maximum checks that a huge boost still
    // gives 5.
    for (const auto& [boost, filled] : {std::pair<qint64, int>{-3, 0},
                                        {0, 0},
                                        {1, 1},
                                        {3, 3},
                                        {5, 5},
                                        {9, 5},
                                        {std::numeric_limits<qint64>::max(), 5}})
        EXPECT_EQ(VocabularyListModel::filledDots(boost), filled) << boost;
}

TEST(VocabularyListModelTest, RowsShowTheCategoryKeyInItsColourAndTheSynonymsInOrder)
{
    VocabularyListModel list;
    // The rows cover a term with two synonyms, a category in the wrong letter case, no category
    // and an empty category.
    list.setRows({{{.id = 1, .term = "Ada", .category = "person", .boost = 5},
                   {{.id = 1, .vocabularyId = 1, .synonym = "Countess"}, {.id = 2, .vocabularyId = 1, .synonym = "A"}}},
                  {{.id = 2, .term = "Thing", .category = "Person", .boost = 2}, {}},
                  {{.id = 3, .term = "Bare", .category = std::nullopt, .boost = 1}, {}},
                  {{.id = 4, .term = "Empty key", .category = "", .boost = 1}, {}}});
    const auto value = [&](int row, VocabularyListModel::Role role) {
        return list.data(list.index(row), role);
    };

    // Synonyms follow "Synonyms: " in stored order, joined by ", "; a term with none gives an
    // empty string.
    EXPECT_EQ(value(0, VocabularyListModel::SynonymsTextRole), "Synonyms: Countess, A");
    EXPECT_EQ(value(0, VocabularyListModel::CategoryRole), "person");
    EXPECT_EQ(value(0, VocabularyListModel::CategoryColorRole).value<QColor>(), QColor(0x00, 0x7a, 0xff));
    // The colour lookup matches keys exactly. "Person" gets the same gray as "other".
    EXPECT_EQ(value(1, VocabularyListModel::CategoryColorRole).value<QColor>(), QColor(0x8e, 0x8e, 0x93))
        << "a key in another letter case is gray";
    EXPECT_EQ(value(1, VocabularyListModel::SynonymsTextRole), "");
    EXPECT_FALSE(value(2, VocabularyListModel::HasCategoryRole).toBool());
    // Only a missing category hides the badge; an empty string still counts as a category.
    EXPECT_TRUE(value(3, VocabularyListModel::HasCategoryRole).toBool()) << "an empty key still has its badge";
    EXPECT_EQ(VocabularyCategories::color("company"), QColor(0xaf, 0x52, 0xde));
    EXPECT_EQ(VocabularyCategories::color("technical"), QColor(0xff, 0x95, 0x00));
    EXPECT_EQ(VocabularyCategories::color("product"), QColor(0x34, 0xc7, 0x59));
    EXPECT_EQ(VocabularyCategories::color("other"), QColor(0x8e, 0x8e, 0x93));
}
