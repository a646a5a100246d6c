/*
 * Checks the settings window's page list and the model behind it. The SettingsTab tests compare
 * allCases with a sidebar table row by row, and feed fromRawValue both exact titles and near
 * misses. The SettingsViewModel tests run over the fixture's shared services. They read the
 * selected page and each sidebar row's selection flag. They fill the two key texts through
 * loadAPIKey and use settle to wait for the answers, which arrive later. A Gate on the fake
 * store's reads holds those answers back so that typing or closing the window can happen first.
 */
#include "Gate.h"
#include "SettingsFixture.h"
#include "ui/settings/SettingsTab.h"
#include "ui/settings/SettingsTabListModel.h"

#include <QSignalSpy>

#include <memory>

namespace {

// One expected sidebar row: the case, its raw value (which the test also expects as the title),
// and the symbol name of its icon.
struct TabCase {
    SettingsTab::Case tab;
    const char* rawValue;
    const char* icon;
};

// The test compares this table with allCases index by index, so the table's order is the sidebar's
// order.
const TabCase sidebar[] = {
    {SettingsTab::general, "General", "slider.horizontal.3"}, {SettingsTab::api, "API", "key.fill"},
    {SettingsTab::scenes, "Scenes", "text.bubble.fill"},      {SettingsTab::snippets, "Snippets", "text.insert"},
    {SettingsTab::vocabulary, "Vocabulary", "book.fill"},     {SettingsTab::hotkey, "Hotkey", "keyboard.fill"},
};

TEST(SettingsTabTest, AllCasesAreTheSixPagesInSidebarOrderWithTheirTitlesAndSymbols)
{
    const QList<SettingsTab> all = SettingsTab::allCases();
    // ASSERT rather than EXPECT, so a length mismatch stops the test before the loop indexes past
    // the end of either list.
    ASSERT_EQ(all.size(), std::size(sidebar));
    for (qsizetype i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i], SettingsTab(sidebar[i].tab)) << i;
        EXPECT_EQ(all[i].rawValue(), QString::fromUtf8(sidebar[i].rawValue));
        EXPECT_EQ(all[i].title(), all[i].rawValue());
        EXPECT_EQ(all[i].icon(), QString::fromUtf8(sidebar[i].icon));
        // A tab must hash like its raw value, so a tab and its text fall into the same hash
        // bucket.
        EXPECT_EQ(qHash(all[i]), qHash(all[i].rawValue()));
    }
}

// An empty tab means the text must name no tab at all.
struct RawValueCase {
    const char* text;
    std::optional<SettingsTab::Case> tab;
};

class SettingsTabFromRawValueTest : public ::testing::TestWithParam<RawValueCase> {};

TEST_P(SettingsTabFromRawValueTest, OnlyAnExactTitleNamesATab)
{
    const std::optional<SettingsTab> tab = SettingsTab::fromRawValue(QString::fromUtf8(GetParam().text));
    // Presence is compared first, so the dereference below only runs when both the expectation and
    // the result hold a tab.
    ASSERT_EQ(tab.has_value(), GetParam().tab.has_value());
    if (tab) {
        EXPECT_EQ(*tab, SettingsTab(*GetParam().tab));
    }
}

// The last six values are near misses: lower case, changed case, empty, a leading or trailing
// space, and an icon name. Each must give no tab, so matching is exact.
INSTANTIATE_TEST_SUITE_P(
    Titles, SettingsTabFromRawValueTest,
    ::testing::Values(RawValueCase{"General", SettingsTab::general}, RawValueCase{"API", SettingsTab::api},
                      RawValueCase{"Scenes", SettingsTab::scenes}, RawValueCase{"Snippets", SettingsTab::snippets},
                      RawValueCase{"Vocabulary", SettingsTab::vocabulary}, RawValueCase{"Hotkey", SettingsTab::hotkey},
                      RawValueCase{"general", std::nullopt}, RawValueCase{"Api", std::nullopt},
                      RawValueCase{"", std::nullopt}, RawValueCase{" General", std::nullopt},
                      RawValueCase{"Hotkey ", std::nullopt}, RawValueCase{"slider.horizontal.3", std::nullopt}));

class SettingsViewModelTest : public SettingsFixture {
protected:
    // Stores both keys as another window would have, so that the next read asks the store.
    void storeKeys()
    {
        // An ASSERT in a void helper leaves only the helper on failure. The calling test goes on,
        // but gtest still marks it failed.
        ASSERT_TRUE(keychain.setOpenRouterAPIKey(QStringLiteral("sk-or-stored")));
        ASSERT_TRUE(keychain.setDeepgramAPIKey(QStringLiteral("dg-stored")));
    }
};

// Reads IsSelectedRole for every row in order, so one list shows which sidebar rows are marked.
QList<bool> selectedRows(SettingsTabListModel& rows)
{
    QList<bool> selected;
    for (int row = 0; row < rows.rowCount(); ++row)
        selected.append(rows.data(rows.index(row), SettingsTabListModel::IsSelectedRole).toBool());
    return selected;
}

TEST_F(SettingsViewModelTest, OpensOnGeneralWithEmptyHiddenKeysAndSwitchesPagesByRawValue)
{
    EXPECT_EQ(shell.selectedTab(), SettingsTab(SettingsTab::general));
    EXPECT_EQ(shell.apiKey(), "");
    EXPECT_EQ(shell.deepgramAPIKey(), "");
    EXPECT_FALSE(shell.showingAPIKey());
    EXPECT_FALSE(shell.showingDeepgramAPIKey());
    EXPECT_EQ(shell.versionText(), "v1.0.0");
    SettingsTabListModel& rows = *shell.tabs();
    ASSERT_EQ(rows.rowCount(), 6);
    EXPECT_EQ(rows.data(rows.index(1), SettingsTabListModel::RawValueRole).toString(), "API");
    EXPECT_EQ(rows.data(rows.index(5), SettingsTabListModel::IconRole).toString(), "keyboard.fill");
    // At start only row 0, General, is marked.
    EXPECT_EQ(selectedRows(rows), (QList<bool>{true, false, false, false, false, false}));

    // The spy is attached after the opening checks, so its count covers only the switches made
    // from here on.
    QSignalSpy switches(&shell, &SettingsViewModel::selectedTabChanged);
    shell.selectTab(QStringLiteral("Vocabulary"));
    EXPECT_EQ(shell.selectedTab(), SettingsTab(SettingsTab::vocabulary));
    EXPECT_EQ(selectedRows(rows), (QList<bool>{false, false, false, false, true, false}));
    // The page shown, a title in lower case and an unknown text change nothing.
    shell.selectTab(QStringLiteral("Vocabulary"));
    shell.selectTab(QStringLiteral("hotkey"));
    shell.selectTab(QString());
    EXPECT_EQ(shell.selectedTab(), SettingsTab(SettingsTab::vocabulary));
    // One emission: only the first switch to Vocabulary changed the page.
    EXPECT_EQ(switches.count(), 1);
}

TEST_F(SettingsViewModelTest, FillsBothKeyTextsFromTheKeyStoreWhenAskedAndLeavesTheShowFlags)
{
    storeKeys();
    // A show flag is set before loading, to prove that loadAPIKey leaves it as it was.
    shell.setShowingDeepgramAPIKey(true);

    shell.loadAPIKey();
    // loadAPIKey's answers arrive later, so settle polls for up to five seconds until both texts
    // match.
    ASSERT_TRUE(settle([&] { return shell.apiKey() == "sk-or-stored" && shell.deepgramAPIKey() == "dg-stored"; }));
    EXPECT_TRUE(shell.showingDeepgramAPIKey());
    EXPECT_FALSE(shell.showingAPIKey());
}

TEST_F(SettingsViewModelTest, AMissingOrUnreadableKeyGivesAnEmptyText)
{
    shell.setApiKey(QStringLiteral("left over"));
    shell.setDeepgramAPIKey(QStringLiteral("left over"));
    // The Deepgram key is known to be missing; the OpenRouter key has to be read, and cannot be.
    storeKeys();
    ASSERT_TRUE(keychain.setDeepgramAPIKey(std::nullopt));
    // Makes the fake store's reads fail.
    store.unavailable = true;

    shell.loadAPIKey();
    ASSERT_TRUE(settle([&] { return shell.apiKey().isEmpty() && shell.deepgramAPIKey().isEmpty(); }));
    // The failure line ends with the fake store's failure text. If it is missing, every log line
    // is printed.
    EXPECT_TRUE(log.lines().contains("[Keychain] Failed to get OpenRouter API key: " + FakeSecretStore::failureText()))
        << log.lines().join(u'\n').toStdString();
}

TEST_F(SettingsViewModelTest, AKeyTypedBeforeTheStoreAnswersIsKept)
{
    storeKeys();
    Gate keyring;
    // Every read now waits at the gate until open(), so setApiKey runs before any answer arrives.
    store.onRead = keyring.passage();
    shell.loadAPIKey();
    shell.setApiKey(QStringLiteral("sk-or-typed"));
    keyring.open();

    // The two reads are answered in the order they were asked.
    ASSERT_TRUE(settle([&] { return shell.deepgramAPIKey() == "dg-stored"; }));
    // The typed key wins over the stored key that arrived after it.
    EXPECT_EQ(shell.apiKey(), "sk-or-typed");
}

TEST_F(SettingsViewModelTest, AWindowClosedBeforeTheStoreAnswersTakesNoAnswer)
{
    storeKeys();
    // The store's count is taken here, so the wait below counts only this window's two reads.
    const int reads = store.readCount;
    auto closing = std::make_unique<SettingsViewModel>(settingsServices());
    Gate keyring;
    store.onRead = keyring.passage();
    closing->loadAPIKey();
    // The model is destroyed while both of its reads are held at the gate.
    closing.reset();
    keyring.open();
    // The wait watches the store's count, because the model it would otherwise watch is gone.
    ASSERT_TRUE(settle([&] { return store.readCount == reads + 2; }));

    // Both reads resume with no model to fill; the sanitizers watch.
    QTest::qWait(50);
    // The service kept what it read for the next window.
    SettingsViewModel next(settingsServices());
    next.loadAPIKey();
    ASSERT_TRUE(settle([&] { return next.apiKey() == "sk-or-stored"; }));
}

} // namespace
