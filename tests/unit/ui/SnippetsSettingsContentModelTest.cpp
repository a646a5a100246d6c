#include "ui/snippets/SnippetsSettingsContentModel.h"

#include "QtPrinters.h"
#include "RunTask.h"
#include "SettingsFixture.h"
#include "services/storage/HistoryManager.h"

#include <QCoroSignal>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

const QStringList exampleTriggers{"my email", "meeting link", "today date", "email signature", "thank you"};

// Holds the stores' reads until the test lets them go.
class ReadGate : public QObject {
    Q_OBJECT

public:
    void release()
    {
        m_open = true;
        Q_EMIT released();
    }
    bool isOpen() const { return m_open; }

Q_SIGNALS:
    void released();

private:
    bool m_open = false;
};

// A real store whose reads of the snippets can be made to fail, or to answer late: a held read reads
// the table at once but hands its list over only when the gate opens.
class ScriptedStore : public HistoryManager {
public:
    ScriptedStore(const Clock& clock, SystemLog& log, const QString& folder, bool readsFail, ReadGate* gate)
        : HistoryManager(clock, log, folder, QStringLiteral("en_US")), m_readsFail(readsFail), m_gate(gate)
    {
    }

    using HistoryManager::getSnippets;
    QCoro::Task<QList<Snippet>> getSnippets() override
    {
        QList<Snippet> list = co_await HistoryManager::getSnippets();
        if (m_gate && !m_gate->isOpen())
            co_await qCoro(m_gate.data(), &ReadGate::released);
        if (m_readsFail)
            throw std::runtime_error("disk I/O error");
        co_return list;
    }

private:
    bool m_readsFail;
    QPointer<ReadGate> m_gate;
};

// The Snippets page's model over the real settings shell, with a real store in a temporary folder.
class SnippetsSettingsContentModelTest : public SettingsFixture {
protected:
    void TearDown() override { page.reset(); }

    // The page comes on screen and its first load ends.
    SnippetsSettingsContentModel& show(SettingsViewModel* over = nullptr)
    {
        page = std::make_unique<SnippetsSettingsContentModel>(over ? over : &shell);
        EXPECT_TRUE(page->isLoading()) << "the first frame shows the progress indicator";
        EXPECT_TRUE(settle([&] { return !page->isLoading(); }));
        return *page;
    }

    // Does `action` and waits for the load that follows it to end.
    template <typename Action> bool andReload(Action&& action)
    {
        QSignalSpy loading(page.get(), &SnippetsSettingsContentModel::isLoadingChanged);
        action();
        return settle([&] { return loading.size() >= 2 && !page->isLoading(); });
    }

    QList<Snippet> stored() { return runTask(openStore()->getSnippets()); }

    static QStringList triggers(const QList<Snippet>& snippets)
    {
        QStringList triggers;
        for (const Snippet& snippet : snippets)
            triggers.append(snippet.trigger);
        return triggers;
    }
    QStringList shownTriggers() const { return triggers(page->filteredSnippets()); }

    int rowOf(const QString& trigger) const { return int(shownTriggers().indexOf(trigger)); }

    // The lines the page wrote to the program's log (the stores write there too).
    QStringList pageLog() const { return log.lines().filter(QRegularExpression(QStringLiteral("^\\[Snippets\\] "))); }

    QVariant role(int row, SnippetListModel::Role role) const
    {
        SnippetListModel& list = *page->snippetList();
        return list.data(list.index(row), role);
    }

    // A shell whose stores are ScriptedStores.
    std::unique_ptr<SettingsViewModel> scriptedShell(bool readsFail, ReadGate* gate = nullptr)
    {
        return std::make_unique<SettingsViewModel>(settingsServices([this, readsFail, gate] {
            return std::make_unique<ScriptedStore>(clock, log, storeFolder(), readsFail, gate);
        }));
    }

    std::unique_ptr<SnippetsSettingsContentModel> page;
};

TEST_F(SnippetsSettingsContentModelTest, AnEmptyStoreIsGivenTheFiveExamplesOnce)
{
    show();
    const QList<Snippet> shown = page->snippets();
    EXPECT_EQ(triggers(shown), exampleTriggers);
    EXPECT_EQ(page->listTitle(), "Your Snippets (5)");
    ASSERT_EQ(shown.size(), 5);
    const QStringList categories{"contact", "meeting", "date", "email", "email"};
    for (qsizetype i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].category, categories[i]) << shown[i].trigger.toStdString();
        EXPECT_EQ(shown[i].sceneId, std::nullopt);
        EXPECT_EQ(shown[i].useCount, 0);
        EXPECT_TRUE(shown[i].id.has_value());
    }
    EXPECT_EQ(shown[0].expansion, "your.name@example.com");
    EXPECT_TRUE(shown[1].expansion.startsWith(QLatin1String("https://meet.example.com/")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/\\d{10}$")).match(shown[1].expansion).hasMatch());
    EXPECT_EQ(shown[2].expansion, "Today is {{date}}, {{weekday}}");
    EXPECT_EQ(shown[3].expansion, "Best regards,\nYour Name\nYour Title | Company\nPhone: +1 (555) 123-4567");
    EXPECT_EQ(shown[4].expansion,
              "Thank you for your time and consideration. Please let me know if you have any questions.");
    EXPECT_EQ(stored(), shown);

    // Another visit, and a reload on this one, find the examples and add none.
    runTask(page->loadSnippets());
    show();
    EXPECT_EQ(triggers(page->snippets()), exampleTriggers);
    EXPECT_EQ(stored().size(), 5);
}

TEST_F(SnippetsSettingsContentModelTest, TheListFollowsTheStoreMostUsedFirstWithItsRows)
{
    {
        const auto store = openStore();
        runTask(store->createSnippet("sig", "Best,\nSam\nThird line", std::nullopt, std::nullopt));
        runTask(store->createSnippet("brb", "be right back", QString(), QStringLiteral("SCENE")));
        runTask(store->createSnippet("addr", "1 Main St", QStringLiteral("home"), std::nullopt));
        for (int i = 0; i < 3; ++i)
            runTask(store->incrementSnippetUseCount(2));
        runTask(store->incrementSnippetUseCount(3));
    }
    show();
    EXPECT_EQ(shownTriggers(), (QStringList{"brb", "addr", "sig"})) << "no seeding: the store has snippets";
    EXPECT_EQ(role(0, SnippetListModel::UseCountTextRole), "Used 3x");
    EXPECT_EQ(role(2, SnippetListModel::UseCountTextRole), "Used 0x");
    EXPECT_EQ(role(0, SnippetListModel::ShowsCategoryRole), false) << "an empty category shows no badge";
    EXPECT_EQ(role(2, SnippetListModel::ShowsCategoryRole), false) << "no category shows no badge";
    EXPECT_EQ(role(1, SnippetListModel::ShowsCategoryRole), true);
    EXPECT_EQ(role(1, SnippetListModel::CategoryRole), "home");
    EXPECT_EQ(role(2, SnippetListModel::ExpansionRole), "Best,\nSam\nThird line");
    EXPECT_EQ(role(0, SnippetListModel::SnippetIdRole), 2);
    EXPECT_EQ((QList<bool>{role(0, SnippetListModel::ShowsDividerRole).toBool(),
                           role(1, SnippetListModel::ShowsDividerRole).toBool(),
                           role(2, SnippetListModel::ShowsDividerRole).toBool()}),
              (QList<bool>{true, true, false}))
        << "every entry but the last has a divider";
    EXPECT_FALSE(page->isEmpty());
    EXPECT_EQ(SnippetListModel::useCountText(1234567), "Used 1234567x") << "no grouping";
}

struct SearchCase {
    const char* name;
    const char* searchText;
    QStringList shown;
};

class SnippetsSearchTest : public SnippetsSettingsContentModelTest, public ::testing::WithParamInterface<SearchCase> {};

const SearchCase searchCases[] = {
    {"EmptyKeepsAll", "", exampleTriggers},
    {"IgnoresLetterCase", "MEETING", {"meeting link"}},
    {"SearchesExpansions", "example.com", {"my email", "meeting link"}},
    {"TakesTheTextUntrimmed", " date", {"today date"}},
    {"ASpaceMatchesEverySnippetWithOne", " ", exampleTriggers},
    {"CategoriesAreNotSearched", "contact", {}},
    {"KeepsTheStoreOrder", "email", {"my email", "email signature"}},
    {"NothingMatches", "zebra", {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SnippetsSearchTest, ::testing::ValuesIn(searchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SnippetsSearchTest, KeepsTheSnippetsWhoseTriggerOrExpansionContainsTheText)
{
    const SearchCase& search = GetParam();
    show();
    page->setSearchText(QString::fromUtf8(search.searchText));
    EXPECT_EQ(shownTriggers(), search.shown);
    EXPECT_EQ(page->listTitle(), QStringLiteral("Your Snippets (%1)").arg(search.shown.size()))
        << "the header counts what the search keeps";
    EXPECT_EQ(page->isEmpty(), search.shown.isEmpty());
    EXPECT_EQ(page->snippets().size(), 5);
}

TEST_F(SnippetsSettingsContentModelTest, ASearchThatFindsNothingSaysSoWithoutTheHintAndSurvivesReloads)
{
    show();
    page->setSearchText(QStringLiteral("zebra"));
    EXPECT_TRUE(page->isEmpty());
    EXPECT_EQ(page->emptyTitle(), "No matching snippets");
    EXPECT_FALSE(page->showsEmptyHint());
    runTask(page->loadSnippets());
    EXPECT_EQ(page->searchText(), "zebra");
    EXPECT_TRUE(page->isEmpty());
    page->setSearchText(QString());
    EXPECT_EQ(shownTriggers(), exampleTriggers);
    EXPECT_EQ(page->emptyTitle(), "No snippets yet");
    EXPECT_TRUE(page->showsEmptyHint());
}

TEST_F(SnippetsSettingsContentModelTest, TheAddSheetStoresANewSnippetWithItsSceneAndTheListReloads)
{
    show();
    EXPECT_FALSE(page->showingAddSnippet());
    page->showAddSnippet();
    SnippetSheetModel* sheet = page->addSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->trigger(), "");
    EXPECT_EQ(sheet->scenePicker()->options()->rowCount(), 1 + appState.scenes().size());
    const Scene notes = appState.scenes().at(4);
    sheet->setTrigger(QStringLiteral("brb"));
    sheet->setExpansion(QStringLiteral("be right back"));
    sheet->scenePicker()->choose(5);

    QSignalSpy closed(page.get(), &SnippetsSettingsContentModel::addSheetChanged);
    ASSERT_TRUE(andReload([&] { sheet->save(); }));
    EXPECT_EQ(closed.size(), 1) << "the sheet closes once the store took the snippet";
    EXPECT_FALSE(page->showingAddSnippet());
    EXPECT_EQ(shownTriggers().size(), 6);
    const Snippet added = page->filteredSnippets().at(rowOf(QStringLiteral("brb")));
    EXPECT_EQ(added.expansion, "be right back");
    EXPECT_EQ(added.category, std::nullopt);
    EXPECT_EQ(added.sceneId, notes.idString()) << "a snippet with a scene is listed like any other";
    EXPECT_EQ(added.useCount, 0);
    EXPECT_EQ(stored().size(), 6);

    // It opens afresh.
    page->showAddSnippet();
    EXPECT_EQ(page->addSheet()->trigger(), "");
    EXPECT_EQ(page->addSheet()->selectedSceneId(), std::nullopt);
}

TEST_F(SnippetsSettingsContentModelTest, TheEditSheetWritesTheChangedSnippetUnderItsId)
{
    const auto store = openStore();
    const qint64 id = runTask(store->createSnippet("sig", "Best", std::nullopt, std::nullopt));
    runTask(store->incrementSnippetUseCount(id));
    show();

    page->editSnippet(0);
    SnippetSheetModel* sheet = page->editSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(page->editingSnippet()->id, id);
    EXPECT_EQ(sheet->expansion(), "Best");
    sheet->setTrigger(QStringLiteral("signature"));
    sheet->setCategory(QStringLiteral("mail"));
    ASSERT_TRUE(andReload([&] { sheet->save(); }));
    EXPECT_EQ(page->editSheet(), nullptr);
    EXPECT_FALSE(page->editingSnippet().has_value());

    const QList<Snippet> now = stored();
    ASSERT_EQ(now.size(), 1);
    EXPECT_EQ(now[0].id, id);
    EXPECT_EQ(now[0].trigger, "signature");
    EXPECT_EQ(now[0].category, "mail");
    EXPECT_EQ(now[0].useCount, 1);
    EXPECT_EQ(page->snippets(), now);
}

TEST_F(SnippetsSettingsContentModelTest, DeletingAsksNothingAndTheLastDeletionBringsTheExamplesBack)
{
    show();
    page->setSearchText(QStringLiteral("thank"));
    ASSERT_TRUE(andReload([&] { page->deleteSnippet(0); }));
    EXPECT_TRUE(page->isEmpty());
    EXPECT_EQ(triggers(stored()), exampleTriggers.mid(0, 4));

    page->setSearchText(QString());
    while (page->snippets().size() > 1)
        runTask(page->deleteSnippet(page->snippets().first()));
    EXPECT_EQ(triggers(stored()), (QStringList{"email signature"}));
    runTask(page->deleteSnippet(page->snippets().first()));
    EXPECT_EQ(shownTriggers(), exampleTriggers);

    // A snippet without an id, or a row that is none, deletes and reloads nothing.
    QSignalSpy loading(page.get(), &SnippetsSettingsContentModel::isLoadingChanged);
    runTask(page->deleteSnippet(Snippet{.trigger = QStringLiteral("my email")}));
    page->deleteSnippet(99);
    EXPECT_EQ(loading.size(), 0);
    EXPECT_EQ(stored().size(), 5);
}

TEST_F(SnippetsSettingsContentModelTest, ARefusedTriggerIsDroppedAndTheListShowsWhatTheStoreHolds)
{
    show();
    runTask(
        page->addSnippet(QStringLiteral("my email"), QStringLiteral("other@example.com"), std::nullopt, std::nullopt));
    EXPECT_EQ(shownTriggers(), exampleTriggers);
    EXPECT_EQ(page->snippets().first().expansion, "your.name@example.com");
    EXPECT_EQ(stored(), page->snippets());
    ASSERT_EQ(pageLog().size(), 1);
    EXPECT_TRUE(pageLog()[0].startsWith("[Snippets] Adding a snippet failed: ")) << pageLog()[0].toStdString();
}

// The mend: a trigger that is taken keeps the sheet open with what was typed and says so, by add and
// by edit, compared letter for letter as the store does.
TEST_F(SnippetsSettingsContentModelTest, ATakenTriggerKeepsTheSheetOpenWithWhatWasTyped)
{
    show();
    QSignalSpy loading(page.get(), &SnippetsSettingsContentModel::isLoadingChanged);
    page->showAddSnippet();
    SnippetSheetModel* add = page->addSheet();
    add->setTrigger(QStringLiteral("my email"));
    add->setExpansion(QStringLiteral("other@example.com"));
    add->save();
    EXPECT_EQ(page->addSheet(), add);
    EXPECT_EQ(add->saveError(), "A snippet with this trigger already exists");
    EXPECT_EQ(add->expansion(), "other@example.com");
    EXPECT_TRUE(add->canSave());
    EXPECT_EQ(loading.size(), 0) << "nothing was written";

    // Letter case makes another trigger.
    add->setTrigger(QStringLiteral("My Email"));
    EXPECT_EQ(add->saveError(), "");
    ASSERT_TRUE(andReload([&] { add->save(); }));
    EXPECT_FALSE(page->showingAddSnippet());
    EXPECT_EQ(stored().size(), 6);

    page->editSnippet(rowOf(QStringLiteral("thank you")));
    SnippetSheetModel* edit = page->editSheet();
    edit->setTrigger(QStringLiteral("meeting link"));
    edit->save();
    EXPECT_EQ(page->editSheet(), edit);
    EXPECT_EQ(edit->saveError(), "A snippet with this trigger already exists");
    // Its own trigger is not taken.
    edit->setTrigger(QStringLiteral("thank you"));
    edit->setExpansion(QStringLiteral("Thanks!"));
    ASSERT_TRUE(andReload([&] { edit->save(); }));
    EXPECT_EQ(page->editSheet(), nullptr);
    EXPECT_EQ(page->filteredSnippets().at(rowOf(QStringLiteral("thank you"))).expansion, "Thanks!");
}

// The mend: another writer stores the trigger after the page loaded; the store refuses the save and
// the sheet stays open with the message, not a lost snippet.
TEST_F(SnippetsSettingsContentModelTest, ATriggerStoredMeanwhileElsewhereStillKeepsTheSheetOpen)
{
    show();
    page->showAddSnippet();
    SnippetSheetModel* sheet = page->addSheet();
    sheet->setTrigger(QStringLiteral("brb"));
    sheet->setExpansion(QStringLiteral("be right back, mine"));
    runTask(openStore()->createSnippet("brb", "theirs", std::nullopt, std::nullopt));

    ASSERT_TRUE(andReload([&] { sheet->save(); }));
    ASSERT_TRUE(settle([&] { return !sheet->saveError().isEmpty(); }));
    EXPECT_EQ(page->addSheet(), sheet);
    EXPECT_EQ(sheet->saveError(), "A snippet with this trigger already exists");
    EXPECT_EQ(sheet->expansion(), "be right back, mine");
    EXPECT_TRUE(shownTriggers().contains(QStringLiteral("brb"))) << "the list shows what the store holds";
}

TEST_F(SnippetsSettingsContentModelTest, AStoreThatCannotBeOpenedShowsNoSnippetsAndDropsChanges)
{
    {
        QFile blocker(storeFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << "a file where the store's folder should be";
    }
    show();
    EXPECT_TRUE(page->isEmpty());
    EXPECT_EQ(page->emptyTitle(), "No snippets yet");
    EXPECT_TRUE(page->showsEmptyHint());
    EXPECT_EQ(page->listTitle(), "Your Snippets (0)");
    ASSERT_EQ(pageLog().size(), 1) << "the load's failure reaches the log";
    EXPECT_TRUE(pageLog()[0].startsWith("[Snippets] Opening the store failed: ")) << pageLog()[0].toStdString();

    // A change made outside a sheet tells nobody else why it failed.
    runTask(page->deleteSnippet(Snippet{.id = 1, .trigger = "sig", .expansion = "Best"}));
    ASSERT_EQ(pageLog().size(), 2);
    EXPECT_TRUE(pageLog()[1].startsWith("[Snippets] Deleting a snippet failed: ")) << pageLog()[1].toStdString();

    QSignalSpy loading(page.get(), &SnippetsSettingsContentModel::isLoadingChanged);
    page->showAddSnippet();
    page->addSheet()->setTrigger(QStringLiteral("sig"));
    page->addSheet()->setExpansion(QStringLiteral("Best"));
    page->addSheet()->save();
    ASSERT_TRUE(settle([&] { return !page->addSheet()->saveError().isEmpty(); }));
    EXPECT_TRUE(page->addSheet()->saveError().startsWith("The snippet could not be saved: "))
        << page->addSheet()->saveError().toStdString();
    EXPECT_EQ(page->addSheet()->trigger(), "sig") << "the sheet stays with what was typed";
    ASSERT_TRUE(HistoryManager::waitForClosedStores(5s));
    QTest::qWait(50);
    EXPECT_EQ(loading.size(), 0) << "nothing is reloaded";
    EXPECT_TRUE(page->isEmpty());
    EXPECT_EQ(pageLog().size(), 2) << "what the sheet shows is not logged";
}

TEST_F(SnippetsSettingsContentModelTest, AFailedReadSeedsAndAFailedSecondReadShowsAnEmptyList)
{
    show();
    EXPECT_EQ(page->snippets().size(), 5);
    runTask(page->deleteSnippet(page->snippets().at(1)));

    // The same page, now over stores whose reads fail: the seeding is tried (the four examples still
    // stored are refused, the deleted one comes back), and the list empties.
    const auto failing = scriptedShell(true);
    page->setShell(failing.get());
    ASSERT_TRUE(settle([&] { return !page->isLoading(); }));
    EXPECT_TRUE(page->snippets().isEmpty());
    EXPECT_TRUE(page->isEmpty());
    EXPECT_EQ(pageLog().filter("[Snippets] Reading the snippets failed: ").size(), 2) << "both reads";
    EXPECT_EQ(pageLog().filter("[Snippets] Storing the example ").size(), 4) << "the four examples still stored";
    EXPECT_EQ(triggers(stored()).size(), 5);
    EXPECT_TRUE(triggers(stored()).contains(QStringLiteral("meeting link")));
    page.reset();
}

// The mend: overlapping loads end in any order, but the list shown is that of the load started last.
TEST_F(SnippetsSettingsContentModelTest, ALateAnswerOfAnEarlierLoadDoesNotHideALaterChange)
{
    ReadGate gate;
    show();
    const auto held = scriptedShell(false, &gate);
    page->setShell(held.get());
    ASSERT_TRUE(page->isLoading()) << "the first load reads five snippets and waits";
    QTest::qWait(100);

    page->setShell(&shell);
    runTask(page->addSnippet(QStringLiteral("brb"), QStringLiteral("be right back"), std::nullopt, std::nullopt));
    EXPECT_FALSE(page->isLoading());
    EXPECT_EQ(page->snippets().size(), 6);

    gate.release();
    QTest::qWait(100);
    EXPECT_EQ(page->snippets().size(), 6) << "the five of the earlier load are not shown";
    EXPECT_FALSE(page->isLoading());
}

// The mend: a store that answers after the page is gone changes nothing, and what the user saved is
// still written.
TEST_F(SnippetsSettingsContentModelTest, AnswersAfterThePageWentAreDroppedAndSavedChangesStillWritten)
{
    ReadGate gate;
    const auto held = scriptedShell(false, &gate);
    page = std::make_unique<SnippetsSettingsContentModel>(held.get());
    QTest::qWait(100);
    page.reset();
    gate.release();
    QTest::qWait(100);

    show();
    page->showAddSnippet();
    page->addSheet()->setTrigger(QStringLiteral("brb"));
    page->addSheet()->setExpansion(QStringLiteral("be right back"));
    page->addSheet()->save();
    page.reset();
    EXPECT_TRUE(settle([&] { return stored().size() == 6; }));
}

TEST_F(SnippetsSettingsContentModelTest, CancelAndTheWindowGoingAwayCloseTheSheetsAndWriteNothing)
{
    show();
    page->showAddSnippet();
    page->addSheet()->setTrigger(QStringLiteral("brb"));
    page->addSheet()->setExpansion(QStringLiteral("be right back"));
    page->addSheet()->cancel();
    EXPECT_FALSE(page->showingAddSnippet());

    page->editSnippet(0);
    page->editSheet()->setTrigger(QStringLiteral("changed"));
    page->showAddSnippet();
    page->cancelSheets();
    EXPECT_FALSE(page->showingAddSnippet());
    EXPECT_FALSE(page->editingSnippet().has_value());
    page->editSnippet(42);
    EXPECT_EQ(page->editSheet(), nullptr) << "a row that is none opens nothing";

    ASSERT_TRUE(HistoryManager::waitForClosedStores(5s));
    EXPECT_EQ(triggers(stored()), exampleTriggers);
}

} // namespace

#include "SnippetsSettingsContentModelTest.moc"
