/*
 * Tests AppState's start-up and stored state using a fake user-defaults store, secret store, clock
 * and log. The fixture's launch() builds a new AppState over the same fakes, so a second launch in
 * one test acts as a restart that finds whatever the first left. The tests cover the daily input
 * count, kept under a key named after the local date. They also cover settings changes and their
 * signals, and moving API keys found in stored settings into the KeychainService's store. The rest
 * is the stored scene list: a bad scene is skipped alone, and a wholly unreadable list is kept
 * under a spare key before the built-in scenes replace it.
 */
#include "core/AppState.h"

#include "FakeClock.h"
#include "FakeSecretStore.h"
#include "FakeSystemLog.h"
#include "FakeUserDefaults.h"
#include "core/KeychainService.h"

#include <QSignalSpy>

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

// Builds a UTC instant; the fake clock's time zone decides which local date it falls on.
QDateTime at(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

class AppStateTest : public ::testing::Test {
protected:
    // Each call builds a new AppState over the shared fakes; letting the previous one go and
    // calling again acts as a restart.
    std::unique_ptr<AppState> launch() { return std::make_unique<AppState>(defaults, keychain, clock, log); }

    // Stores both keys along with a non-default language, then zeroes the write counter so only
    // launch()'s writes are counted. A language still "ko" after launch shows that rewriting the
    // document kept the other fields.
    void storeLegacyKeys(const QString& openRouter, const QString& deepgram)
    {
        AppSettings settings;
        settings.openRouterAPIKey = openRouter;
        settings.deepgramAPIKey = deepgram;
        settings.sttLanguage = "ko";
        settings.save(defaults);
        defaults.writes = 0;
    }

    FakeUserDefaults defaults;
    FakeSecretStore store;
    FakeSystemLog log;
    // Members are built in declaration order, so store and log already exist when keychain takes
    // references to them.
    KeychainService keychain{store, log};
    FakeClock clock{at(2026, 3, 14, 12, 0)};
};

} // namespace

TEST_F(AppStateTest, FirstLaunchStartsFromDefaultsAndWritesNothing)
{
    const auto state = launch();
    EXPECT_EQ(state->settings(), AppSettings());
    EXPECT_EQ(state->todayInputCount(), 0);
    EXPECT_EQ(state->currentScene().name, "Raw");
    EXPECT_EQ(state->scenes(), Scene::defaultScenes());
    EXPECT_FALSE(state->isRecording());
    EXPECT_FALSE(state->isProcessing());
    EXPECT_EQ(state->audioLevel(), 0.0f);
    EXPECT_EQ(defaults.writes, 0);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(AppStateTest, CountSurvivesARestartOnTheSameDay)
{
    {
        const auto state = launch();
        for (int i = 0; i < 3; ++i)
            state->incrementInputCount();
        // The count is stored as a qint64 under "todayInputCount_" plus the local date, and is
        // written again on each increment.
        EXPECT_EQ(defaults.values.value("todayInputCount_2026-03-14"), QVariant(qint64(3)));
    }
    EXPECT_EQ(launch()->todayInputCount(), 3);
}

TEST_F(AppStateTest, DateKeyIsTheLocalDate)
{
    // 23:30 UTC is 08:30 the next day at UTC+9, so the key must carry the following date.
    clock.set(at(2026, 3, 14, 23, 30));
    clock.setTimeZone(QTimeZone("Asia/Tokyo"));
    launch()->incrementInputCount();
    EXPECT_TRUE(defaults.values.contains("todayInputCount_2026-03-15"));
}

TEST_F(AppStateTest, DictationAfterMidnightCountsForTheNewDay)
{
    clock.set(at(2026, 3, 14, 23, 59));
    const auto state = launch();
    state->incrementInputCount();
    state->incrementInputCount();

    // Two minutes later the local date has changed: the increment starts the new day from zero and
    // gives 1, while the earlier day keeps its count of 2 under its own key.
    clock.set(at(2026, 3, 15, 0, 1));
    state->incrementInputCount();
    EXPECT_EQ(state->todayInputCount(), 1);
    EXPECT_EQ(defaults.values.value("todayInputCount_2026-03-15"), QVariant(qint64(1)));
    EXPECT_EQ(defaults.values.value("todayInputCount_2026-03-14"), QVariant(qint64(2)));
}

TEST_F(AppStateTest, ClockSetBackResumesThatDaysCount)
{
    // A count of 7 is already stored for an earlier day; moving the clock back to that day and
    // checking the date loads it, and the next increment writes 8 under that day's key.
    defaults.setInteger("todayInputCount_2026-03-10", 7);
    const auto state = launch();
    clock.set(at(2026, 3, 10, 9, 0));
    state->checkDateChange();
    EXPECT_EQ(state->todayInputCount(), 7);
    state->incrementInputCount();
    EXPECT_EQ(defaults.values.value("todayInputCount_2026-03-10"), QVariant(qint64(8)));
}

TEST_F(AppStateTest, SecondDateCheckOnTheSameDayReadsAndAnnouncesNothing)
{
    const auto state = launch();
    QSignalSpy announcements(state.get(), &AppState::todayInputCountChanged);
    // A value written after launch is not picked up: checking an unchanged date neither rereads
    // the store nor emits todayInputCountChanged, so the count stays 0.
    defaults.setInteger("todayInputCount_2026-03-14", 40);
    state->checkDateChange();
    state->checkDateChange();
    EXPECT_EQ(announcements.count(), 0);
    EXPECT_EQ(state->todayInputCount(), 0);
}

TEST_F(AppStateTest, StoredCountOfAnotherTypeReadsAsZero)
{
    // A string is not taken as a count, even when it holds only digits.
    defaults.setString("todayInputCount_2026-03-14", "12");
    EXPECT_EQ(launch()->todayInputCount(), 0);
}

TEST_F(AppStateTest, CountSaturatesAtTheLargestValue)
{
    // Incrementing at qint64's maximum leaves the count there instead of wrapping to a negative
    // value, both in memory and in storage.
    defaults.setInteger("todayInputCount_2026-03-14", std::numeric_limits<qint64>::max());
    const auto state = launch();
    state->incrementInputCount();
    EXPECT_EQ(state->todayInputCount(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(defaults.values.value("todayInputCount_2026-03-14"), QVariant(std::numeric_limits<qint64>::max()));
}

TEST_F(AppStateTest, InPlaceSettingsChangeIsOneAnnouncementAndSaveStoresIt)
{
    const auto state = launch();
    QSignalSpy announcements(state.get(), &AppState::settingsChanged);
    // The edit is made in place on the held settings and announced once; loading from defaults
    // after saveSettings shows it reached storage.
    state->modifySettings([](AppSettings& settings) { settings.sttLanguage = "zh"; });
    state->saveSettings();
    EXPECT_EQ(announcements.count(), 1);
    EXPECT_EQ(AppSettings::load(defaults).sttLanguage, "zh");
}

TEST_F(AppStateTest, AssigningAnUnchangedValueIsStillAnnounced)
{
    const auto state = launch();
    QSignalSpy announcements(state.get(), &AppState::isProcessingChanged);
    // The setter does not compare with the old value, so each call emits isProcessingChanged.
    state->setIsProcessing(false);
    state->setIsProcessing(false);
    EXPECT_EQ(announcements.count(), 2);
}

namespace {

// One start-up case for moving API keys from stored settings into the secret store. The
// expectedStored fields are the store's items after launch, and the expectedField fields are the
// keys left in AppSettings, both in memory and in the rewritten document.
struct MigrationCase {
    const char* name;
    QString legacyOpenRouter;
    QString legacyDeepgram;
    std::optional<QByteArray> storedDeepgram;
    bool storeWritable;
    QString expectedStoredOpenRouter; // empty: no item
    QString expectedStoredDeepgram;
    QString expectedFieldOpenRouter;
    QString expectedFieldDeepgram;
};

class AppStateMigrationTest : public AppStateTest, public ::testing::WithParamInterface<MigrationCase> {};

} // namespace

TEST_P(AppStateMigrationTest, LegacyKeysMoveIntoTheStoreAndAreBlankedOnlyOnceHeld)
{
    const MigrationCase& c = GetParam();
    storeLegacyKeys(c.legacyOpenRouter, c.legacyDeepgram);
    if (c.storedDeepgram)
        store.items.insert("deepgramAPIKey", *c.storedDeepgram);
    // With failWrites set, store writes fail, so a key that could not be moved must stay in the
    // settings.
    store.failWrites = !c.storeWritable;

    const auto state = launch();

    EXPECT_EQ(QString::fromUtf8(store.items.value("openRouterAPIKey")), c.expectedStoredOpenRouter);
    EXPECT_EQ(QString::fromUtf8(store.items.value("deepgramAPIKey")), c.expectedStoredDeepgram);
    EXPECT_EQ(state->settings().openRouterAPIKey, c.expectedFieldOpenRouter);
    EXPECT_EQ(state->settings().deepgramAPIKey, c.expectedFieldDeepgram);
    const AppSettings stored = AppSettings::load(defaults);
    EXPECT_EQ(stored.openRouterAPIKey, c.expectedFieldOpenRouter);
    EXPECT_EQ(stored.deepgramAPIKey, c.expectedFieldDeepgram);
    EXPECT_EQ(stored.sttLanguage, "ko");
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, AppStateMigrationTest,
    ::testing::Values(MigrationCase{"emptyStore", "or", "dg", std::nullopt, true, "or", "dg", "", ""},
                      MigrationCase{"storeHoldsDeepgram", "or", "dg", QByteArray("kept"), true, "or", "kept", "", ""},
                      MigrationCase{"storeCannotWrite", "or", "dg", std::nullopt, false, "", "", "or", "dg"},
                      MigrationCase{"storeCannotWriteButHoldsDeepgram", "or", "dg", QByteArray("kept"), false, "",
                                    "kept", "or", ""},
                      MigrationCase{"onlyOneLegacyKey", "", "dg", std::nullopt, true, "", "dg", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppStateTest, NoLegacyKeysMeansTheDocumentIsNotRewritten)
{
    // With no keys in the stored settings, launch writes neither the settings document nor the
    // store.
    AppSettings settings;
    settings.sttModel = "whisper";
    settings.save(defaults);
    defaults.writes = 0;
    launch();
    EXPECT_EQ(defaults.writes, 0);
    EXPECT_EQ(store.writeCount, 0);
}

TEST_F(AppStateTest, ScenesAreKeptAcrossLaunches)
{
    QUuid addedId;
    {
        const auto state = launch();
        // modifyScenes stores the list, so the relaunch reads back the edited prompt, the added
        // application and the added scene. That makes 7 scenes: the 6 built-in plus Standup.
        state->modifyScenes([&](QList<Scene>& scenes) {
            scenes[1].prompt = "Shorter prompt";
            scenes[2].associatedApps.append("org.gnome.Evolution");
            Scene added({.name = "Standup", .prompt = "Summarise", .icon = "star", .preferredModel = std::nullopt});
            addedId = added.id();
            scenes.append(added);
        });
    }
    const auto relaunched = launch();
    const QList<Scene> scenes = relaunched->scenes();
    ASSERT_EQ(scenes.size(), 7);
    // After relaunch the current scene is the first in the list.
    EXPECT_EQ(scenes[0].id(), relaunched->currentScene().id());
    EXPECT_EQ(scenes[1].prompt, std::optional<QString>("Shorter prompt"));
    EXPECT_TRUE(scenes[2].associatedApps.contains("org.gnome.Evolution"));
    EXPECT_EQ(scenes[6].id(), addedId);
    EXPECT_EQ(scenes[6].name, "Standup");
}

TEST_F(AppStateTest, UnreadableScenesDocumentGivesTheBuiltInScenes)
{
    // An empty array, broken JSON, and JSON stored as text instead of bytes each give the built-in
    // scenes.
    for (const QVariant& stored :
         {QVariant(QByteArray("[]")), QVariant(QByteArray("{oops")), QVariant(QStringLiteral("[{\"name\":\"x\"}]"))}) {
        defaults.values.insert("scenes", stored);
        const auto state = launch();
        EXPECT_EQ(state->scenes(), Scene::defaultScenes());
        EXPECT_EQ(state->currentScene().name, "Raw");
    }
}

namespace {

// The stored scene list as the last launch left it: the built-in scenes and two of the user's own.
QByteArray storedSceneList(const std::function<void(nlohmann::json&)>& change = {})
{
    // Index 6 is Standup and 7 is Ticket. The list is parsed into nlohmann::json so change can
    // edit members by index before the bytes are produced.
    QList<Scene> scenes = Scene::defaultScenes();
    scenes.append(Scene({.name = "Standup", .prompt = "Summarise", .icon = "star", .preferredModel = std::nullopt}));
    scenes.append(Scene({.name = "Ticket", .prompt = "As a bug report", .icon = "ant", .preferredModel = "x/y"}));
    nlohmann::json array = nlohmann::json::parse(Scene::encodeList(scenes).toStdString());
    if (change)
        change(array);
    return QByteArray::fromStdString(array.dump());
}

QStringList sceneNames(const QList<Scene>& scenes)
{
    QStringList names;
    for (const Scene& scene : scenes)
        names.append(scene.name);
    return names;
}

} // namespace

TEST_F(AppStateTest, AStoredSceneThatCannotBeReadCostsOnlyItself)
{
    // Two scenes become unreadable: Standup at index 6 loses its icon, and index 1 gets a string
    // for isBuiltIn. The log counts scenes from 1, giving "2 of 8" and "7 of 8". The six others
    // still load, so nothing is kept under "scenesUnreadable".
    const QByteArray stored = storedSceneList([](nlohmann::json& scenes) {
        scenes[6].erase("icon");
        scenes[1]["isBuiltIn"] = "yes";
    });
    defaults.setData("scenes", stored);

    const auto state = launch();

    EXPECT_EQ(sceneNames(state->scenes()), QStringList({"Raw", "Email", "Comment", "Notes", "Social", "Ticket"}));
    EXPECT_EQ(state->scenes().last().preferredModel, std::optional<QString>("x/y"));
    EXPECT_EQ(state->currentScene().name, "Raw");
    ASSERT_EQ(log.lines().size(), 2) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.lines()[0].startsWith("[AppState] Skipped stored scene 2 of 8 (")) << log.lines()[0].toStdString();
    EXPECT_TRUE(log.lines()[0].contains("isBuiltIn")) << log.lines()[0].toStdString();
    EXPECT_TRUE(log.lines()[1].startsWith("[AppState] Skipped stored scene 7 of 8 (")) << log.lines()[1].toStdString();
    EXPECT_TRUE(log.lines()[1].endsWith("\"name\":\"Standup\",\"prompt\":\"Summarise\"}"))
        << log.lines()[1].toStdString();
    EXPECT_FALSE(defaults.values.contains("scenesUnreadable"));
    EXPECT_EQ(defaults.values.value("scenes"), QVariant(stored)) << "reading the scenes wrote them";
}

// Scenes stored by an earlier version carry the built-in scenes' applications as another desktop
// names them, which no window here reports: a built-in list left as it was comes back as today's,
// while one the user changed, and a scene of the user's own, keep what they hold.
TEST_F(AppStateTest, BuiltInScenesStoredWithFormerApplicationsGetTodaysUnlessTheUserChangedThem)
{
    // former[i] is written into the stored built-in scene at index i + 1. The second list holds an
    // application the user added, and the fourth also goes to the user's Standup scene at index 6.
    const QList<QStringList> former = {
        {"com.apple.MobileSMS", "com.tinyspeck.slackmacgap", "us.zoom.xos"},
        {"com.apple.mail", "com.google.Gmail", "org.gnome.Evolution"}, // the user added Evolution
        {"com.microsoft.VSCode", "com.apple.dt.Xcode", "com.jetbrains.intellij", "dev.warp.Warp-Stable",
         "net.kovidgoyal.kitty", "com.apple.Terminal", "com.googlecode.iterm2"},
        {"com.apple.Notes", "md.obsidian", "notion.id"},
        {"com.twitter.twitter-mac", "com.linkedin.LinkedIn"},
    };
    const auto array = [](const QStringList& apps) {
        nlohmann::json ids = nlohmann::json::array();
        for (const QString& app : apps)
            ids.push_back(app.toStdString());
        return ids;
    };
    const QByteArray stored = storedSceneList([&](nlohmann::json& scenes) {
        for (int i = 0; i < former.size(); ++i)
            scenes[i + 1]["associatedApps"] = array(former[i]);
        scenes[4]["prompt"] = "My own notes prompt";
        scenes[6]["associatedApps"] = array(former[3]);
    });
    defaults.setData("scenes", stored);

    const auto state = launch();

    const QList<Scene> scenes = state->scenes();
    ASSERT_EQ(scenes.size(), 8);
    const QList<Scene>& builtIn = Scene::defaultScenes();
    // Index 4 gets today's applications even though its prompt was changed; only index 2, whose
    // list differs from the former one, keeps its own.
    for (int i : {1, 3, 4, 5})
        EXPECT_EQ(scenes[i].associatedApps, builtIn[i].associatedApps) << i;
    EXPECT_EQ(scenes[2].associatedApps, former[1]);
    EXPECT_EQ(scenes[4].prompt, std::optional<QString>("My own notes prompt"));
    EXPECT_EQ(scenes[6].associatedApps, former[3]);
    EXPECT_EQ(defaults.values.value("scenes"), QVariant(stored)) << "reading the scenes wrote them";
}

namespace {

// A stored scenes value from which no scene can be read, with text that must appear in the logged
// reason.
struct UnreadableScenesCase {
    const char* name;
    QVariant stored;
    const char* reason;
};

class AppStateUnreadableScenesTest : public AppStateTest, public ::testing::WithParamInterface<UnreadableScenesCase> {};

} // namespace

// The stored list is kept before the scene list is stored again, so that the user's scenes can
// still be recovered from it.
TEST_P(AppStateUnreadableScenesTest, AListOfWhichNothingCanBeReadIsKeptBeforeTheScenesAreStoredAgain)
{
    const UnreadableScenesCase& c = GetParam();
    defaults.values.insert("scenes", c.stored);

    const auto state = launch();

    EXPECT_EQ(state->scenes(), Scene::defaultScenes());
    // The unreadable value is copied unchanged at launch. After a scene edit stores six scenes
    // under "scenes", the copy is still there.
    EXPECT_EQ(defaults.values.value("scenesUnreadable"), c.stored);
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.lines()[0].startsWith("[AppState] Stored scenes unreadable (")) << log.lines()[0].toStdString();
    EXPECT_TRUE(log.lines()[0].contains(c.reason)) << log.lines()[0].toStdString();
    EXPECT_TRUE(log.lines()[0].endsWith("); kept under \"scenesUnreadable\", using the built-in scenes"));

    state->modifyScenes([](QList<Scene>& scenes) { scenes[1].prompt = "Edited"; });
    EXPECT_EQ(Scene::decodeList(*defaults.data("scenes")).scenes.size(), 6);
    EXPECT_EQ(defaults.values.value("scenesUnreadable"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, AppStateUnreadableScenesTest,
    ::testing::Values(
        UnreadableScenesCase{
            "everySceneMalformed", QVariant(storedSceneList([](nlohmann::json& scenes) {
                for (nlohmann::json& scene : scenes)
                    scene.erase("id");
            })),
            "none of its 8 scenes could be read, the first: [json.exception.out_of_range.403] key 'id' not found"},
        UnreadableScenesCase{"cutShort", QVariant(storedSceneList().left(700)), "parse error"},
        UnreadableScenesCase{"notAList", QVariant(QByteArray(R"({"name":"Raw"})")), "must be a JSON array"},
        UnreadableScenesCase{"textInsteadOfData", QVariant(QString::fromUtf8(storedSceneList())),
                             "a value of type QString"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppStateTest, AnEmptyStoredListGivesTheBuiltInScenesAndKeepsNothing)
{
    // An empty array counts as no scenes rather than as unreadable, so nothing is kept or logged.
    defaults.setData("scenes", "[]");
    EXPECT_EQ(launch()->scenes(), Scene::defaultScenes());
    EXPECT_FALSE(defaults.values.contains("scenesUnreadable"));
    EXPECT_TRUE(log.lines().isEmpty());
}

// Each list the user lost stays kept: the same one found again is not kept twice, and a later one
// does not overwrite it.
TEST_F(AppStateTest, AnEarlierKeptListIsNeverOverwritten)
{
    // Two launches over the same broken list keep it only once, under "scenesUnreadable".
    const QByteArray first = storedSceneList().left(500);
    defaults.setData("scenes", first);
    launch();
    // Nothing stored the scenes since: the next launch finds the same list.
    launch();
    EXPECT_EQ(defaults.values.value("scenesUnreadable"), QVariant(first));
    EXPECT_FALSE(defaults.values.contains("scenesUnreadable2"));

    // modifyScenes stores a readable list, so the broken list found next is a new one. It goes to
    // "scenesUnreadable2", and the log names that key.
    launch()->modifyScenes([](QList<Scene>& scenes) { scenes.removeLast(); });
    const QByteArray second = storedSceneList().left(900);
    defaults.setData("scenes", second);
    log.clear();
    launch();

    EXPECT_EQ(defaults.values.value("scenesUnreadable"), QVariant(first));
    EXPECT_EQ(defaults.values.value("scenesUnreadable2"), QVariant(second));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].contains("kept under \"scenesUnreadable2\"")) << log.lines()[0].toStdString();
}
