/*
 * Tests SnippetSheetModel, the form behind adding and editing a snippet. The fixture builds an add
 * sheet from a scene list, or an edit sheet from a Snippet over two fixed scenes. Each sheet gets
 * callbacks that record every handed-on Save in added or saved and count Cancels, so the tests
 * read exactly what a sheet passed on. The tests cover the canSave rule and its signal, untrimmed
 * values, and an empty category or "All Scenes" becoming nullopt. They also cover the picker's
 * rows and indices, what an edit copy keeps, unknown scene ids, and the order of cancel, save and
 * refuse.
 */
#include "ui/snippets/SnippetSheetModel.h"

#include "QtPrinters.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

Scene scene(const QString& name)
{
    return Scene({.name = name, .icon = QStringLiteral("star")});
}

// What the add sheet handed on, once per Save.
struct AddedValues {
    QString trigger;
    QString expansion;
    // nullopt when the category field was empty at Save.
    std::optional<QString> category;
    // nullopt when "All Scenes" was chosen.
    std::optional<QString> sceneId;
};

// An add and an edit sheet over two scenes, noting every Save and Cancel.
class SnippetSheetModelTest : public ::testing::Test {
protected:
    // Each accepted Save appends one AddedValues; each Cancel callback adds one to cancels.
    std::unique_ptr<SnippetSheetModel> addSheet(const QList<Scene>& sceneList)
    {
        return std::make_unique<SnippetSheetModel>(
            sceneList,
            [this](const QString& trigger, const QString& expansion, const std::optional<QString>& category,
                   const std::optional<QString>& sceneId) {
                added.append({trigger, expansion, category, sceneId});
            },
            [this] { ++cancels; });
    }

    // The edit sheet always offers the fixture's two scenes, whatever the snippet names.
    std::unique_ptr<SnippetSheetModel> editSheet(const Snippet& snippet)
    {
        return std::make_unique<SnippetSheetModel>(
            snippet, scenes, [this](const Snippet& edited) { saved.append(edited); }, [this] { ++cancels; });
    }

    // Labels in row order; row 0 is always "All Scenes".
    static QStringList labels(SnippetScenePicker& picker)
    {
        QStringList labels;
        for (const PickerOptionListModel::Option& option : picker.options()->options())
            labels.append(option.label);
        return labels;
    }

    // Email is picker row 1 and Notes is row 2, behind the "All Scenes" row.
    const QList<Scene> scenes{scene(QStringLiteral("Email")), scene(QStringLiteral("Notes"))};
    // No category, no scene and a use count of 4, so the edit tests can check that these survive a
    // save.
    const Snippet stored{.id = 7,
                         .trigger = QStringLiteral("sig"),
                         .expansion = QStringLiteral("Best,\nSam"),
                         .category = std::nullopt,
                         .sceneId = std::nullopt,
                         .useCount = 4,
                         .createdAt = QDateTime(QDate(2026, 1, 2), QTime(8, 0), QTimeZone::utc()),
                         .updatedAt = QDateTime(QDate(2026, 1, 3), QTime(9, 0), QTimeZone::utc())};
    QList<AddedValues> added;
    QList<Snippet> saved;
    int cancels = 0;
};

// name becomes the test's suffix through the generator below.
struct SaveRuleCase {
    const char* name;
    const char* trigger;
    const char* expansion;
    bool canSave;
};

class SnippetSheetSaveRuleTest : public SnippetSheetModelTest, public ::testing::WithParamInterface<SaveRuleCase> {};

// Spaces and a lone line break make Save possible: the rule checks for empty text, not trimmed
// text.
const SaveRuleCase saveRuleCases[] = {
    {"BothEmpty", "", "", false},
    {"NoExpansion", "sig", "", false},
    {"NoTrigger", "", "Best, Sam", false},
    {"SpacesCountAsText", "   ", "Best, Sam", true},
    {"ALineBreakCountsAsText", "sig", "\n", true},
};

// The generator names each instance after its case, so a failure reads as, for example, NoTrigger.
INSTANTIATE_TEST_SUITE_P(Cases, SnippetSheetSaveRuleTest, ::testing::ValuesIn(saveRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Save works exactly while the trigger and the expansion each hold a character, in both sheets; the
// texts go on untrimmed.
TEST_P(SnippetSheetSaveRuleTest, SaveWorksOnlyWithATriggerAndAnExpansion)
{
    const SaveRuleCase& rule = GetParam();
    const auto add = addSheet(scenes);
    const auto edit = editSheet(stored);
    // The same inputs go to both sheets. Setting a category first shows that the category plays no
    // part in the rule.
    for (SnippetSheetModel* sheet : {add.get(), edit.get()}) {
        sheet->setCategory(QStringLiteral("ignored by the rule"));
        sheet->setTrigger(QString::fromUtf8(rule.trigger));
        sheet->setExpansion(QString::fromUtf8(rule.expansion));
        EXPECT_EQ(sheet->canSave(), rule.canSave);
        // Save is pressed even when canSave is false, to show that it then hands nothing on.
        sheet->save();
    }
    if (!rule.canSave) {
        EXPECT_TRUE(added.isEmpty());
        EXPECT_TRUE(saved.isEmpty());
        return;
    }
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].trigger, QString::fromUtf8(rule.trigger));
    EXPECT_EQ(added[0].expansion, QString::fromUtf8(rule.expansion));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].trigger, QString::fromUtf8(rule.trigger));
    EXPECT_EQ(saved[0].expansion, QString::fromUtf8(rule.expansion));
}

TEST_F(SnippetSheetModelTest, TheRuleIsAnnouncedOnlyWhenItTurns)
{
    const auto sheet = addSheet(scenes);
    QSignalSpy turns(sheet.get(), &SnippetSheetModel::canSaveChanged);
    sheet->setTrigger(QStringLiteral("s"));
    sheet->setTrigger(QStringLiteral("si"));
    // A trigger alone leaves the rule false, so the two trigger edits send no signal.
    EXPECT_EQ(turns.size(), 0);
    sheet->setExpansion(QStringLiteral("B"));
    EXPECT_EQ(turns.size(), 1);
    sheet->setCategory(QStringLiteral("x"));
    sheet->setExpansion(QString());
    // The category change turns nothing. Clearing the expansion turns the rule back to false,
    // which is the second signal.
    EXPECT_EQ(turns.size(), 2);
    EXPECT_FALSE(sheet->canSave());
}

TEST_F(SnippetSheetModelTest, TheAddSheetStartsEmptyAndHandsOnTheFourValuesAsTyped)
{
    const auto sheet = addSheet(scenes);
    EXPECT_EQ(sheet->trigger(), "");
    EXPECT_EQ(sheet->expansion(), "");
    EXPECT_EQ(sheet->category(), "");
    EXPECT_FALSE(sheet->canSave());
    EXPECT_EQ(sheet->scenePicker()->selectedLabel(), "All Scenes");
    // An add sheet has no stored snippet behind it.
    EXPECT_FALSE(sheet->snippet().has_value());

    sheet->setTrigger(QStringLiteral("  sig "));
    sheet->setExpansion(QStringLiteral("\n Best, Sam \n"));
    sheet->setCategory(QStringLiteral(" "));
    // Row 2 is Notes, which is scenes[1], so its id is what gets handed on.
    sheet->scenePicker()->choose(2);
    sheet->save();
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].trigger, "  sig ");
    EXPECT_EQ(added[0].expansion, "\n Best, Sam \n");
    EXPECT_EQ(added[0].category, " ") << "one space is a category";
    EXPECT_EQ(added[0].sceneId, scenes[1].idString());
    EXPECT_EQ(cancels, 0);
}

TEST_F(SnippetSheetModelTest, AnEmptyCategoryAndAllScenesGoOnAsNone)
{
    const auto sheet = addSheet(scenes);
    sheet->setTrigger(QStringLiteral("sig"));
    sheet->setExpansion(QStringLiteral("Best, Sam"));
    sheet->setCategory(QStringLiteral("mail"));
    sheet->setCategory(QString());
    sheet->scenePicker()->choose(1);
    // Picking row 0 again after a scene gives nullopt once more.
    sheet->scenePicker()->choose(0);
    sheet->save();
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].category, std::nullopt);
    EXPECT_EQ(added[0].sceneId, std::nullopt);
}

TEST_F(SnippetSheetModelTest, ThePickerOffersAllScenesThenEachSceneByNameTellingTwinsApartByTheirIds)
{
    // With no scenes, the picker has only the "All Scenes" row.
    const auto none = addSheet({});
    EXPECT_EQ(labels(*none->scenePicker()), (QStringList{"All Scenes"}));

    const QList<Scene> twins{scene(QStringLiteral("Work")), scene(QStringLiteral("Work"))};
    const auto sheet = addSheet(twins);
    SnippetScenePicker& picker = *sheet->scenePicker();
    EXPECT_EQ(labels(picker), (QStringList{"All Scenes", "Work", "Work"}));
    QSignalSpy changes(&picker, &SnippetScenePicker::selectionChanged);
    picker.choose(2);
    EXPECT_EQ(picker.selectedIndex(), 2);
    EXPECT_EQ(picker.selectedSceneId(), twins[1].idString());
    picker.choose(1);
    EXPECT_EQ(picker.selectedIndex(), 1);
    EXPECT_EQ(picker.selectedSceneId(), twins[0].idString());
    // Row 3 is past the end and -1 is below the start; both are ignored and send no
    // selectionChanged, so only the two real choices are counted.
    picker.choose(3);
    picker.choose(-1);
    EXPECT_EQ(picker.selectedSceneId(), twins[0].idString()) << "a row that is no entry changes nothing";
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(SnippetSheetModelTest, TheEditSheetStartsFromTheSnippetAndHandsBackAChangedCopy)
{
    Snippet withScene = stored;
    withScene.category = QStringLiteral("mail");
    withScene.sceneId = scenes[1].idString();
    const auto sheet = editSheet(withScene);
    EXPECT_EQ(sheet->trigger(), "sig");
    EXPECT_EQ(sheet->expansion(), "Best,\nSam");
    EXPECT_EQ(sheet->category(), "mail");
    EXPECT_EQ(sheet->scenePicker()->selectedLabel(), "Notes");
    EXPECT_TRUE(sheet->canSave());
    // Before any edit, snippet() returns the snippet the sheet was built from.
    EXPECT_EQ(sheet->snippet(), withScene);

    sheet->setTrigger(QStringLiteral("Sig"));
    sheet->setExpansion(QStringLiteral("Cheers"));
    sheet->setCategory(QString());
    // Row 1 is Email, which is scenes[0].
    sheet->scenePicker()->choose(1);
    // The time is taken before save, so updatedAt must be at or after it.
    const QDateTime pressed = QDateTime::currentDateTimeUtc();
    sheet->save();
    ASSERT_EQ(saved.size(), 1);
    const Snippet& edited = saved[0];
    EXPECT_EQ(edited.id, 7);
    EXPECT_EQ(edited.trigger, "Sig");
    EXPECT_EQ(edited.expansion, "Cheers");
    EXPECT_EQ(edited.category, std::nullopt);
    EXPECT_EQ(edited.sceneId, scenes[0].idString());
    EXPECT_EQ(edited.useCount, 4);
    EXPECT_EQ(edited.createdAt, withScene.createdAt);
    EXPECT_GE(edited.updatedAt, pressed);
}

TEST_F(SnippetSheetModelTest, SavingUnchangedKeepsEverythingButTheChangeTime)
{
    const auto sheet = editSheet(stored);
    EXPECT_EQ(sheet->category(), "") << "no category reads as an empty field";
    EXPECT_EQ(sheet->scenePicker()->selectedLabel(), "All Scenes");
    sheet->save();
    ASSERT_EQ(saved.size(), 1);
    Snippet expected = stored;
    // The saved updatedAt is copied over, so the equality checks every other field.
    expected.updatedAt = saved[0].updatedAt;
    EXPECT_EQ(saved[0], expected);
    // The new change time is later than the stored one.
    EXPECT_GT(saved[0].updatedAt, stored.updatedAt);
}

// A snippet may name a scene that is gone: no entry is chosen, and the id is kept unless the user
// picks another entry.
TEST_F(SnippetSheetModelTest, ASceneIdThatNoSceneCarriesIsKeptAsItIs)
{
    Snippet orphan = stored;
    // A fresh random id in upper case matches neither scene.
    orphan.sceneId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const auto kept = editSheet(orphan);
    // -1 means no row is selected, and the label is then empty.
    EXPECT_EQ(kept->scenePicker()->selectedIndex(), -1);
    EXPECT_EQ(kept->scenePicker()->selectedLabel(), "");
    kept->save();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].sceneId, orphan.sceneId);

    // An empty id is a scene id too, not "All Scenes".
    orphan.sceneId = QString();
    const auto empty = editSheet(orphan);
    EXPECT_EQ(empty->scenePicker()->selectedIndex(), -1);
    empty->save();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[1].sceneId, QString());

    orphan.sceneId = QStringLiteral("gone");
    const auto cleared = editSheet(orphan);
    // Choosing "All Scenes" replaces the kept id with nullopt.
    cleared->scenePicker()->choose(0);
    EXPECT_EQ(cleared->scenePicker()->selectedLabel(), "All Scenes");
    cleared->save();
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved[2].sceneId, std::nullopt);
}

// After Cancel a sheet does nothing more; a save under way is not repeated, and a refused one leaves
// the sheet as it was, saying why until the trigger changes.
TEST_F(SnippetSheetModelTest, CancelNeverSavesAndASaveUnderWayIsNotRepeated)
{
    const auto add = addSheet(scenes);
    add->setTrigger(QStringLiteral("sig"));
    add->setExpansion(QStringLiteral("Best"));
    // Once cancelled, a sheet ignores a later save and a second cancel, so cancels stays 1 and
    // added stays empty.
    add->cancel();
    add->save();
    add->cancel();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(added.isEmpty());

    const auto edit = editSheet(stored);
    edit->save();
    // While a save is under way, canSave is false and a second save is ignored.
    EXPECT_FALSE(edit->canSave());
    edit->save();
    EXPECT_EQ(saved.size(), 1);

    edit->setExpansion(QStringLiteral("changed meanwhile"));
    // refuse makes Save possible again and shows the reason. The fields keep their current values,
    // including the expansion typed while the save was under way.
    edit->refuse(QStringLiteral("A snippet with this trigger already exists"));
    EXPECT_TRUE(edit->canSave());
    EXPECT_EQ(edit->saveError(), "A snippet with this trigger already exists");
    EXPECT_EQ(edit->trigger(), stored.trigger);
    EXPECT_EQ(edit->expansion(), "changed meanwhile");
    edit->setCategory(QStringLiteral("other"));
    EXPECT_EQ(edit->saveError(), "A snippet with this trigger already exists") << "only the trigger clears it";
    edit->setTrigger(QStringLiteral("new"));
    EXPECT_EQ(edit->saveError(), "");
    edit->save();
    EXPECT_EQ(saved.size(), 2);

    // Cancel is counted even while a save is under way.
    edit->cancel();
    EXPECT_EQ(cancels, 2) << "a save under way does not keep the sheet from closing";
    // A refusal that arrives after Cancel sets no error.
    edit->refuse(QStringLiteral("late"));
    EXPECT_EQ(edit->saveError(), "") << "a refusal that comes after Cancel changes nothing";
}

} // namespace
