/*
 * Tests the Scenes settings page model against the program's shared state, together with the
 * running-application list, the application picker and icon lookup. Each page test calls the
 * page's methods in the order a user would: select a tile, open and fill the add-scene sheet, edit
 * a prompt, make a scene current, delete, or bind applications through the picker. It then checks
 * three views that must agree: the page's own properties, the scene list held by appState, and the
 * list decoded from what appState wrote to defaults. The last tests drive RunningApp sorting,
 * AppPickerModel filtering and ApplicationIcon lookup directly, without a page.
 */
#include "ui/scenes/ScenesSettingsContentModel.h"

#include "QtPrinters.h"
#include "SettingsFixture.h"
#include "ui/scenes/ApplicationIcon.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using Running = Workspace::RunningApplication;

// The Scenes page over the program's shared state, with the desktop's applications from the test.
class ScenesSettingsContentModelTest : public SettingsFixture {
protected:
    // Returns the list as it is at the moment of the call, so a test that keeps a result does not
    // see later edits.
    QList<Scene> scenes() const { return appState.scenes(); }
    // Indices follow the current order, so after a delete scene(0) is whatever now comes first.
    Scene scene(qsizetype index) const { return appState.scenes().at(index); }
    // Looks a scene up by id rather than by position, and gives nullopt once it is gone; the tests
    // use that result as a boolean to check deletion.
    std::optional<Scene> stored(const QUuid& id) const
    {
        for (const Scene& scene : appState.scenes())
            if (scene.id() == id)
                return scene;
        return std::nullopt;
    }
    // The scene list as the shared state stored it.
    QList<Scene> storedList() const
    {
        // Decodes the bytes the shared state wrote under scenesKey, so it checks what was
        // persisted and not only the list in memory; a missing key is decoded as empty bytes.
        return Scene::decodeList(defaults.data(QString::fromLatin1(AppState::scenesKey)).value_or(QByteArray())).scenes;
    }
    // Renders each grid row as its name plus "*" when selected, for example "Email*" after
    // selecting the third scene, so one list comparison checks both the order and the selection.
    QStringList tiles(const SceneGridModel& grid) const
    {
        QStringList tiles;
        for (int row = 0; row < grid.rowCount(); ++row) {
            const QModelIndex index = grid.index(row);
            tiles.append(grid.data(index, SceneGridModel::NameRole).toString() +
                         (grid.data(index, SceneGridModel::IsSelectedRole).toBool() ? "*" : ""));
        }
        return tiles;
    }
    // Keeps the list's own order, so comparing the result also checks how the apps were sorted.
    static QStringList names(const QList<RunningApp>& apps)
    {
        QStringList names;
        for (const RunningApp& app : apps)
            names.append(app.name);
        return names;
    }
    // Lists each associated-app row as its display name, with "+icon" added when the row has an
    // icon source.
    QStringList tags()
    {
        QStringList tags;
        for (const ApplicationListModel::Row& row : page.associatedAppList()->rows())
            tags.append(row.name + (row.iconSource.isEmpty() ? "" : "+icon"));
        return tags;
    }
    // Walks the add-scene sheet as a user would and returns the last scene, because creation
    // appends; if Create is refused, the result is the scene that was last before.
    Scene create(const QString& name, const QString& prompt = {}, const QString& icon = {})
    {
        page.openAddScene();
        page.setNewSceneName(name);
        page.setNewScenePrompt(prompt);
        // An empty icon leaves the sheet's default icon, which a fresh sheet shows as "star.fill".
        if (!icon.isEmpty())
            page.setNewSceneIcon(icon);
        page.createScene();
        return scenes().constLast();
    }

    // Built with the shell, which gives it the window's state; a page built without it has nothing
    // selected.
    ScenesSettingsContentModel page{&shell};
};

} // namespace

TEST_F(ScenesSettingsContentModelTest, SelectsTheCurrentSceneEachTimeThePageIsBuilt)
{
    // On construction the page selects appState's current scene, which at the start is the first,
    // Raw.
    EXPECT_EQ(page.selectedScene()->id(), scene(0).id());
    EXPECT_EQ(tiles(*page.sceneGrid()), (QStringList{"Raw*", "Daily Chat", "Email", "Comment", "Notes", "Social"}));
    EXPECT_TRUE(page.isActive());
    EXPECT_EQ(page.activeButtonTitle(), "Active Scene");
    EXPECT_EQ(page.activeButtonSymbol(), "checkmark.circle.fill");
    EXPECT_EQ(page.promptText(), "No prompt (raw transcription)");
    EXPECT_TRUE(page.selectedIsBuiltIn());

    // Selecting a tile moves only the page's selection; Raw stays current, so the button offers
    // "Set as Active".
    page.selectScene(scene(2).idString());
    EXPECT_EQ(tiles(*page.sceneGrid()), (QStringList{"Raw", "Daily Chat", "Email*", "Comment", "Notes", "Social"}));
    EXPECT_FALSE(page.isActive());
    EXPECT_EQ(page.activeButtonTitle(), "Set as Active");
    EXPECT_EQ(page.activeButtonSymbol(), "circle");
    EXPECT_EQ(page.promptText(), *scene(2).prompt);

    // Another visit builds the page anew: the current scene is selected again, not the one tapped.
    appState.setCurrentScene(scene(4));
    // Built after Notes, index 4, was made current, so the new page selects Notes.
    ScenesSettingsContentModel again(&shell);
    EXPECT_EQ(again.selectedScene()->id(), scene(4).id());
    EXPECT_EQ(tiles(*again.sceneGrid()).value(4), "Notes*");

    // Before it has its window's state the page shows nothing selected.
    const ScenesSettingsContentModel unshown;
    EXPECT_FALSE(unshown.hasSelection());
}

TEST_F(ScenesSettingsContentModelTest, CreatesScenesAsTypedAtTheEndAndSelectsThemWithoutMakingThemCurrent)
{
    // Prompts are kept exactly as typed, blanks and newlines included; only an empty prompt
    // becomes nullopt. A name of spaces and a repeated name are both accepted.
    const struct {
        const char* name;
        const char* prompt;
        std::optional<QString> expectedPrompt;
    } cases[] = {
        {"Meeting", "", std::nullopt},
        {"Blank prompt", "   ", QStringLiteral("   ")},
        {"  ", "Summarise\n", QStringLiteral("Summarise\n")},
        {"Meeting", "Again", QStringLiteral("Again")},
    };
    // Each creation must add exactly one scene, so the count goes up by one per case.
    qsizetype count = scenes().size();
    for (const auto& expected : cases) {
        const Scene made = create(QString::fromUtf8(expected.name), QString::fromUtf8(expected.prompt), "bolt.fill");
        EXPECT_EQ(scenes().size(), ++count);
        EXPECT_EQ(made.name, expected.name);
        EXPECT_EQ(made.prompt, expected.expectedPrompt) << expected.name;
        EXPECT_EQ(made.icon, "bolt.fill");
        EXPECT_FALSE(made.isBuiltIn);
        EXPECT_TRUE(made.associatedApps.isEmpty());
        EXPECT_FALSE(made.preferredModel.has_value());
        EXPECT_EQ(page.selectedScene()->id(), made.id());
        EXPECT_EQ(tiles(*page.sceneGrid()).constLast(), made.name + "*");
        // A new scene is selected but never made current: Raw stays the current scene.
        EXPECT_EQ(appState.currentScene().id(), scene(0).id());
        // The sheet closed and starts afresh next time.
        EXPECT_FALSE(page.showingAddScene());
        EXPECT_EQ(page.newSceneName(), "");
        EXPECT_EQ(page.newScenePrompt(), "");
        EXPECT_EQ(page.newSceneIcon(), "star.fill");
    }
    // Two scenes of one name are both there, told apart by their ids; the list was stored.
    EXPECT_EQ(std::count_if(scenes().cbegin(), scenes().cend(), [](const Scene& s) { return s.name == "Meeting"; }), 2);
    // All four creations reached the stored list, with the second "Meeting" at its end.
    EXPECT_EQ(storedList().size(), count);
    EXPECT_EQ(storedList().constLast().name, "Meeting");
}

TEST_F(ScenesSettingsContentModelTest, CreateNeedsANameOfAtLeastOneCharacter)
{
    // A fresh sheet has an empty name, so Create is disabled, and pressing it anyway adds nothing
    // and leaves the sheet open; six is the number of built-in scenes.
    page.openAddScene();
    EXPECT_FALSE(page.canCreateScene());
    page.createScene();
    EXPECT_EQ(scenes().size(), 6);
    EXPECT_TRUE(page.showingAddScene());

    QSignalSpy nameChanges(&page, &ScenesSettingsContentModel::newSceneNameChanged);
    // Any non-empty name enables Create, a single blank included.
    page.setNewSceneName(" ");
    EXPECT_TRUE(page.canCreateScene());
    EXPECT_EQ(nameChanges.count(), 1);
}

TEST_F(ScenesSettingsContentModelTest, CancelAndEscapeCloseTheSheetWithFreshFieldsAndNothingCreated)
{
    // A non-current tile is selected first, to show that closing the sheet leaves the selection
    // where it was.
    const Scene selected = scene(3);
    page.selectScene(selected.idString());
    // Cancel and dismiss are called through member pointers, so both face the same checks.
    for (const auto close :
         {&ScenesSettingsContentModel::cancelAddScene, &ScenesSettingsContentModel::dismissAddScene}) {
        page.openAddScene();
        page.setNewSceneName("Draft");
        page.setNewScenePrompt("Prompt");
        page.setNewSceneIcon("heart.fill");
        (page.*close)();
        EXPECT_FALSE(page.showingAddScene());
        EXPECT_EQ(page.newSceneName(), "");
        EXPECT_EQ(page.newScenePrompt(), "");
        EXPECT_EQ(page.newSceneIcon(), "star.fill");
        EXPECT_EQ(scenes().size(), 6);
        EXPECT_EQ(page.selectedScene()->id(), selected.id());
    }

    // The sheet going away after Create is no cancel: the next sheet's fields are untouched.
    page.openAddScene();
    page.setNewSceneName("Kept");
    page.createScene();
    page.setNewSceneName("typed after");
    // Dismissing a sheet that Create already closed clears nothing, so the text typed afterwards
    // survives.
    page.dismissAddScene();
    EXPECT_EQ(page.newSceneName(), "typed after");
    EXPECT_EQ(scenes().constLast().name, "Kept");
}

TEST_F(ScenesSettingsContentModelTest, AClosedWindowCancelsTheSheetAndClosesTheConfirmationAndThePicker)
{
    // One scene is made up front; the final count of 7, the six built-ins plus Draft, shows that
    // closing the window created nothing more.
    const Scene draft = create("Draft");
    page.openAddScene();
    page.setNewSceneName("Typed");
    // Closing the window clears the typed name just as Cancel does.
    page.windowClosed();
    EXPECT_FALSE(page.showingAddScene());
    EXPECT_EQ(page.newSceneName(), "");
    // Draft is selected after its creation, so this asks to delete it; the check at the end shows
    // that closing the window deleted nothing.
    page.askToDelete();
    page.windowClosed();
    EXPECT_FALSE(page.showingDeleteConfirm());
    page.openAppPicker();
    page.windowClosed();
    EXPECT_FALSE(page.showingAppPicker());
    EXPECT_EQ(scenes().constLast().id(), draft.id());
    EXPECT_EQ(scenes().size(), 7);
}

TEST_F(ScenesSettingsContentModelTest, SavingTheActiveScenesPromptReachesTheNextDictation)
{
    // Daily Chat is made current first, so each save must also reach appState's current scene.
    page.selectScene(scene(1).idString());
    page.setAsActive();
    const QUuid id = scene(1).id();

    // Blank text is saved exactly as typed; only an empty text clears the prompt to nullopt.
    const struct {
        const char* typed;
        std::optional<QString> saved;
    } saves[] = {{"Be brief.", QStringLiteral("Be brief.")}, {" \n ", QStringLiteral(" \n ")}, {"", std::nullopt}};
    for (const auto& save : saves) {
        // Saving closes the editor, so each round opens it again.
        page.editPrompt();
        ASSERT_TRUE(page.isEditingPrompt());
        page.setEditingPrompt(QString::fromUtf8(save.typed));
        page.savePrompt();
        EXPECT_FALSE(page.isEditingPrompt());
        EXPECT_EQ(stored(id)->prompt, save.saved);
        EXPECT_EQ(page.selectedScene()->prompt, save.saved);
        EXPECT_EQ(appState.currentScene().prompt, save.saved) << "the current scene takes the saved prompt";
        EXPECT_TRUE(page.isActive());
    }
    // A scene without a prompt opens an empty editor.
    page.editPrompt();
    EXPECT_EQ(page.editingPrompt(), "");
    EXPECT_EQ(page.promptText(), "No prompt (raw transcription)");
}

TEST_F(ScenesSettingsContentModelTest, SavingAnotherScenesPromptLeavesTheCurrentSceneAlone)
{
    const Scene current = appState.currentScene();
    const Scene email = scene(2);
    page.selectScene(email.idString());
    page.editPrompt();
    EXPECT_EQ(page.editingPrompt(), *email.prompt);
    page.setEditingPrompt("Write an email.");
    // The spies are set up just before Save, so they count only what it emits: one list change and
    // no change of the current scene.
    QSignalSpy currentChanges(&appState, &AppState::currentSceneChanged);
    QSignalSpy listChanges(&appState, &AppState::scenesChanged);
    page.savePrompt();
    EXPECT_EQ(stored(email.id())->prompt, "Write an email.");
    EXPECT_EQ(stored(email.id())->name, "Email");
    // The edited scene keeps its position, index 2, in the stored list.
    EXPECT_EQ(storedList().at(2).prompt, "Write an email.");
    EXPECT_EQ(listChanges.count(), 1);
    EXPECT_EQ(currentChanges.count(), 0);
    EXPECT_EQ(appState.currentScene().id(), current.id());
}

TEST_F(ScenesSettingsContentModelTest, CancelKeepsThePromptAndRestoresTheEditorsText)
{
    const Scene email = scene(2);
    page.selectScene(email.idString());
    page.editPrompt();
    page.setEditingPrompt("thrown away");
    // Cancel puts the scene's saved prompt back into the editor and leaves the stored prompt
    // untouched.
    page.cancelPromptEdit();
    EXPECT_FALSE(page.isEditingPrompt());
    EXPECT_EQ(page.editingPrompt(), *email.prompt);
    EXPECT_EQ(stored(email.id())->prompt, email.prompt);
}

TEST_F(ScenesSettingsContentModelTest, ChangingOrDeletingTheSelectionEndsThePromptEditor)
{
    const Scene email = scene(2);
    const Scene notes = scene(3);
    page.selectScene(email.idString());
    page.editPrompt();
    page.setEditingPrompt("typed for Email");

    // Another tile: the editor ends, and a later Save cannot write Email's text into Notes.
    page.selectScene(notes.idString());
    EXPECT_FALSE(page.isEditingPrompt());
    // With the editor ended, Save does nothing, so Notes keeps its own prompt.
    page.savePrompt();
    EXPECT_EQ(stored(notes.id())->prompt, notes.prompt);

    // The same tile again keeps the editor open.
    page.editPrompt();
    // Selecting the tile that is already selected does not end the editor.
    page.selectScene(notes.idString());
    EXPECT_TRUE(page.isEditingPrompt());

    // Deleting the selected scene ends it too.
    const Scene draft = create("Draft", "old");
    // Creation selected Draft, so the editing and the deletion below act on it.
    page.editPrompt();
    page.setEditingPrompt("typed for Draft");
    page.askToDelete();
    page.deleteScene();
    EXPECT_FALSE(page.isEditingPrompt());
    page.savePrompt();
    // After the delete, the selection falls back to the current scene, Raw, and the Save that
    // followed left Raw's prompt alone.
    EXPECT_EQ(page.selectedScene()->prompt, scene(0).prompt);
    EXPECT_FALSE(stored(draft.id()));
}

TEST_F(ScenesSettingsContentModelTest, SetAsActiveMakesTheShownSceneCurrentAndNothingElse)
{
    const Scene social = scene(5);
    page.selectScene(social.idString());
    // The editor is opened before Set as Active, to show that making a scene current keeps the
    // editor open.
    page.editPrompt();
    QSignalSpy active(&page, &ScenesSettingsContentModel::isActiveChanged);
    page.setAsActive();
    EXPECT_EQ(appState.currentScene().id(), social.id());
    EXPECT_TRUE(page.isActive());
    // Requires at least one isActiveChanged, not an exact count.
    EXPECT_GE(active.count(), 1);
    EXPECT_EQ(page.activeButtonTitle(), "Active Scene");
    EXPECT_EQ(page.selectedScene()->id(), social.id());
    EXPECT_TRUE(page.isEditingPrompt());

    // A change of the current scene made elsewhere shows at once.
    appState.setCurrentScene(scene(0));
    // The page follows appState's current scene without any call on the page.
    EXPECT_FALSE(page.isActive());
}

TEST_F(ScenesSettingsContentModelTest, DeletingASceneThatIsNotCurrentSelectsTheCurrentOne)
{
    // Draft is selected while Notes, index 3, is current, so the scene deleted is neither current
    // nor first.
    const Scene draft = create("Draft");
    appState.setCurrentScene(scene(3));
    page.selectScene(draft.idString());
    page.askToDelete();
    EXPECT_TRUE(page.showingDeleteConfirm());
    EXPECT_EQ(page.deleteConfirmMessage(), "Are you sure you want to delete \"Draft\"? This action cannot be undone.");

    // Dismissing the confirmation keeps the scene, as the next check shows.
    page.dismissDeleteConfirm();
    EXPECT_FALSE(page.showingDeleteConfirm());
    EXPECT_TRUE(stored(draft.id()));

    page.askToDelete();
    page.deleteScene();
    EXPECT_FALSE(page.showingDeleteConfirm());
    EXPECT_FALSE(stored(draft.id()));
    // Back to the six built-ins in the stored list too.
    EXPECT_EQ(storedList().size(), 6);
    EXPECT_EQ(appState.currentScene().id(), scene(3).id());
    // The selection falls back to the current scene, Notes.
    EXPECT_EQ(page.selectedScene()->id(), scene(3).id());
}

TEST_F(ScenesSettingsContentModelTest, DeletingTheCurrentSceneMakesTheFirstOtherOneCurrent)
{
    const Scene draft = create("Draft");
    // Creation selected Draft, so this makes Draft current.
    page.setAsActive();
    ASSERT_EQ(appState.currentScene().id(), draft.id());
    page.askToDelete();
    page.deleteScene();
    // Deleting the current scene makes the first remaining one, Raw, current and selected, shown
    // by the star on the first tile.
    EXPECT_EQ(appState.currentScene().id(), scene(0).id());
    EXPECT_EQ(appState.currentScene().name, "Raw");
    EXPECT_EQ(page.selectedScene()->id(), scene(0).id());
    EXPECT_EQ(tiles(*page.sceneGrid()).constFirst(), "Raw*");
}

TEST_F(ScenesSettingsContentModelTest, ATilesDeleteAsksTheSameAndBuiltInScenesAreNotAsked)
{
    const Scene first = create("First");
    const Scene second = create("Second");
    // Selects the tile and asks for confirmation in one call.
    page.askToDeleteScene(first.idString());
    EXPECT_EQ(page.selectedScene()->id(), first.id());
    EXPECT_TRUE(page.showingDeleteConfirm());
    EXPECT_EQ(page.deleteConfirmMessage(), "Are you sure you want to delete \"First\"? This action cannot be undone.");
    page.deleteScene();
    EXPECT_FALSE(stored(first.id()));
    EXPECT_TRUE(stored(second.id()));

    // For a built-in scene no confirmation opens, and a later delete removes nothing: six
    // built-ins plus Second make 7.
    page.askToDeleteScene(scene(1).idString());
    EXPECT_FALSE(page.showingDeleteConfirm());
    page.selectScene(scene(1).idString());
    page.askToDelete();
    page.deleteScene();
    EXPECT_EQ(scenes().size(), 7);
}

TEST_F(ScenesSettingsContentModelTest, AddsAndRemovesApplicationsWithoutDuplicates)
{
    // Text Editor runs twice and only it is installed, so only it has an installed name for the
    // tags.
    workspace.running = {{.id = "org.gnome.TextEditor", .name = "Text Editor", .icon = std::nullopt},
                         {.id = "firefox-esr", .name = "Firefox", .icon = std::nullopt},
                         {.id = "org.gnome.TextEditor", .name = "Text Editor", .icon = std::nullopt}};
    workspace.installed.insert("org.gnome.TextEditor", {.name = "Text Editor", .icon = std::nullopt});
    const Scene draft = create("Draft");
    EXPECT_EQ(page.associatedAppList()->count(), 0);

    // Two processes of one application are two rows; either adds it once, and the picker closes.
    page.openAppPicker();
    EXPECT_TRUE(page.showingAppPicker());
    // The picker sorts by name and keeps both Text Editor rows.
    EXPECT_EQ(names(page.appPicker()->filteredApps()), (QStringList{"Firefox", "Text Editor", "Text Editor"}));
    page.chooseApp("org.gnome.TextEditor");
    EXPECT_FALSE(page.showingAppPicker());
    page.openAppPicker();
    // Once an id is bound, every row with that id leaves the picker.
    EXPECT_EQ(names(page.appPicker()->filteredApps()), (QStringList{"Firefox"}));
    // Choosing a bound id again, with the picker closed, adds no duplicate, as the list below
    // shows.
    page.chooseApp("org.gnome.TextEditor");
    page.openAppPicker();
    page.chooseApp("firefox-esr");
    // Ids are compared exactly: a different letter case is another application.
    page.openAppPicker();
    page.chooseApp("Firefox-ESR");
    // Bound ids keep the order in which they were chosen.
    EXPECT_EQ(stored(draft.id())->associatedApps, (QStringList{"org.gnome.TextEditor", "firefox-esr", "Firefox-ESR"}));
    EXPECT_EQ(page.selectedScene()->associatedApps, stored(draft.id())->associatedApps);
    EXPECT_EQ(storedList().constLast().associatedApps, stored(draft.id())->associatedApps);
    // An installed application shows its name, any other the meaningful part of its id.
    EXPECT_EQ(tags(), (QStringList{"Text Editor", "Firefox-esr", "Firefox-ESR"}));

    // Removal matches the id exactly, so "Firefox-ESR" stays.
    page.removeApp("firefox-esr");
    EXPECT_EQ(stored(draft.id())->associatedApps, (QStringList{"org.gnome.TextEditor", "Firefox-ESR"}));
    EXPECT_EQ(tags(), (QStringList{"Text Editor", "Firefox-ESR"}));
    // Editing the apps of a non-current scene leaves Raw current.
    EXPECT_EQ(appState.currentScene().id(), scene(0).id());
}

namespace {

struct UnlistedAppCase {
    const char* name;
    const char* id;
    const char* tag;

    // Prints only the case's name, so a failure names the case rather than dumping its fields.
    friend void PrintTo(const UnlistedAppCase& unlisted, std::ostream* out) { *out << unlisted.name; }
};

// Uses the page fixture because the tag is read from the page's associated-app list.
class UnlistedAppNameTest : public ScenesSettingsContentModelTest,
                            public ::testing::WithParamInterface<UnlistedAppCase> {};

} // namespace

// An application without a desktop entry here is named by the last part of its id that says which
// application it is, not by a generic word such as "desktop", and with a capital.
TEST_P(UnlistedAppNameTest, IsNamedByTheMeaningfulPartOfItsId)
{
    // The new scene is selected and has no apps, so after one choice tags() holds exactly one
    // entry; the picker need not be open.
    create("Draft");
    page.chooseApp(QString::fromUtf8(GetParam().id));
    EXPECT_EQ(tags(), QStringList{QString::fromUtf8(GetParam().tag)});
}

// For example, "org.kde.kmail2" gives "Kmail2": the last part, with its first letter made a
// capital and the rest kept as it is. Generic parts are skipped, but if every part is generic the
// last one is used ("app.desktop" gives "Desktop"). A trailing dot is ignored, a non-ASCII first
// letter takes title case rather than upper case, and an empty id gives an empty tag.
INSTANTIATE_TEST_SUITE_P(
    Ids, UnlistedAppNameTest,
    ::testing::Values(
        // From the built-in scenes' lists.
        UnlistedAppCase{"Telegram", "org.telegram.desktop", "Telegram"},
        UnlistedAppCase{"Signal", "org.signal.Signal", "Signal"}, UnlistedAppCase{"Riot", "im.riot.Riot", "Riot"},
        UnlistedAppCase{"KMail", "org.kde.kmail2", "Kmail2"},
        UnlistedAppCase{"Joplin", "net.cozic.joplin_desktop", "Joplin_desktop"},
        UnlistedAppCase{"IntelliJ", "com.jetbrains.IntelliJ-IDEA-Community", "IntelliJ-IDEA-Community"},
        UnlistedAppCase{"OneWord", "slack", "Slack"}, UnlistedAppCase{"OneWordCapitalised", "Alacritty", "Alacritty"},
        // A dash joins the words of one part: the part is named whole.
        UnlistedAppCase{"Dashed", "signal-desktop", "Signal-desktop"},
        UnlistedAppCase{"DashedWithDigit", "xfce4-terminal", "Xfce4-terminal"},
        // Generic words in any letter case, wherever they stand.
        UnlistedAppCase{"GenericInCapitals", "com.example.Notes.App", "Notes"},
        UnlistedAppCase{"TwoGenericWords", "org.example.client.application", "Example"},
        UnlistedAppCase{"AllGeneric", "app.desktop", "Desktop"}, UnlistedAppCase{"OnlyGeneric", "desktop", "Desktop"},
        UnlistedAppCase{"TrailingDot", "org.telegram.", "Telegram"},
        UnlistedAppCase{"NonAsciiTitleCase", "org.example.\u01c6ungla", "\u01c5ungla"},
        UnlistedAppCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScenesSettingsContentModelTest, ChangingTheActiveScenesApplicationsReachesTheNextDictation)
{
    const Scene chat = scene(1);
    page.selectScene(chat.idString());
    page.setAsActive();
    // The running app has no name, and the chosen id must still be bound.
    workspace.running = {{.id = "org.example.Chat", .name = std::nullopt, .icon = std::nullopt}};
    page.openAppPicker();
    page.chooseApp("org.example.Chat");
    EXPECT_EQ(appState.currentScene().associatedApps.constLast(), "org.example.Chat");
    // Expected list: the scene's apps without the first, with the new id kept last, so removal
    // keeps the order of the rest.
    QStringList remaining = chat.associatedApps.mid(1);
    remaining.append("org.example.Chat");
    page.removeApp(chat.associatedApps.constFirst());
    EXPECT_EQ(appState.currentScene().associatedApps, remaining);
    // The current scene and the stored list agree after both edits.
    EXPECT_EQ(appState.currentScene().associatedApps, stored(chat.id())->associatedApps);
}

TEST_F(ScenesSettingsContentModelTest, RemovingTakesEveryEqualEntry)
{
    // The duplicate is put in through modifyScenes, because choosing the same id through the page
    // adds it only once.
    Scene doubled = scene(2);
    doubled.associatedApps = {"a.b", "c.d", "a.b"};
    appState.modifyScenes([&doubled](QList<Scene>& list) { list[2] = doubled; });
    page.selectScene(doubled.idString());
    // Ids with no installed entry show their last part capitalised, so "a.b" is shown as "B".
    EXPECT_EQ(tags(), (QStringList{"B", "D", "B"}));
    // Both equal entries go in one call.
    page.removeApp("a.b");
    EXPECT_EQ(stored(doubled.id())->associatedApps, (QStringList{"c.d"}));
    // Removing an id that is not bound changes nothing.
    page.removeApp("x.y");
    EXPECT_EQ(stored(doubled.id())->associatedApps, (QStringList{"c.d"}));
}

TEST_F(ScenesSettingsContentModelTest, ASceneGoneFromTheListIsNotChanged)
{
    // Draft is created with the prompt "prompt" and selected.
    const Scene draft = create("Draft", "prompt");
    page.editPrompt();
    page.setEditingPrompt("new");
    // Draft is taken out of the shared list behind the page's back, while the page still has it
    // selected.
    QList<Scene> without = scenes();
    without.removeLast();
    appState.setScenes(without);

    // Save cannot find the scene, so it writes nothing and the editor stays open.
    page.savePrompt();
    EXPECT_TRUE(page.isEditingPrompt()) << "the editor stays open with its text";
    page.openAppPicker();
    page.chooseApp("org.example.App");
    page.removeApp("org.example.App");
    page.askToDelete();
    page.deleteScene();
    // None of the actions brought Draft back or altered the rest of the list.
    EXPECT_EQ(scenes(), without);
    // The page keeps the vanished scene selected.
    EXPECT_EQ(page.selectedScene()->id(), draft.id());
}

TEST_F(ScenesSettingsContentModelTest, RefreshesTheRunningApplicationsWhenShownAndOnAddApp)
{
    // The page reads the running apps when it is built.
    workspace.running = {{.id = "b", .name = "b", .icon = std::nullopt}};
    ScenesSettingsContentModel shown(&shell);
    EXPECT_EQ(names(shown.runningApps()), (QStringList{"b"}));
    // An app started later shows only after Add App reads the list again, and it sorts before "b".
    workspace.running.append({.id = "a", .name = "a", .icon = std::nullopt});
    shown.openAppPicker();
    EXPECT_EQ(names(shown.runningApps()), (QStringList{"a", "b"}));
    EXPECT_EQ(names(shown.appPicker()->filteredApps()), (QStringList{"a", "b"}));
}

TEST(RunningAppTest, SortsByNameCaseSensitivelyAndNamesTheNamelessByTheirId)
{
    // The entry with an empty id is not in the result: ten entries go in and nine ids come out.
    const QList<RunningApp> apps = RunningApp::of({
        {.id = "app.zed", .name = "zed", .icon = std::nullopt},
        {.id = "app.atom", .name = "atom", .icon = std::nullopt},
        {.id = "org.Zoo", .name = "Zoo", .icon = "zoo"},
        {.id = "Xterm", .name = std::nullopt, .icon = std::nullopt},
        {.id = "", .name = "No id", .icon = std::nullopt},
        {.id = "second.atom", .name = "atom", .icon = std::nullopt},
        // Composed and decomposed É are one name; both sort after every ASCII letter.
        {.id = "e.decomposed", .name = QString::fromUtf8("E\u0301cole"), .icon = std::nullopt},
        {.id = "e.composed", .name = QString::fromUtf8("\u00C9cole"), .icon = std::nullopt},
        {.id = "emoji", .name = QString::fromUtf8("\U0001F600"), .icon = std::nullopt},
        {.id = "private", .name = QString::fromUtf8("\uFB01"), .icon = std::nullopt},
    });
    QStringList order;
    for (const RunningApp& app : apps)
        order.append(app.bundleId);
    // Sorting is case-sensitive, so capitals come first ("Xterm", "Zoo", then "atom"); equal names
    // keep their input order, and the two forms of É sort together after every ASCII name.
    EXPECT_EQ(order, (QStringList{"Xterm", "org.Zoo", "app.atom", "second.atom", "app.zed", "e.decomposed",
                                  "e.composed", "private", "emoji"}));
    // A nameless app takes its id as its name.
    EXPECT_EQ(apps.at(0).name, "Xterm");
    EXPECT_EQ(apps.at(1).icon, "zoo");
    // The two "atom" entries keep distinct ids even though their names are equal.
    EXPECT_NE(apps.at(2).id, apps.at(3).id);
}

namespace {

struct FilterCase {
    const char* name;
    const char* search;
    QStringList expected;
};

// Prints only the case's name in failure messages.
void PrintTo(const FilterCase& filter, std::ostream* out)
{
    *out << filter.name;
}

class AppPickerFilterTest : public ::testing::TestWithParam<FilterCase> {};

} // namespace

TEST_P(AppPickerFilterTest, KeepsUnboundAppsWhoseNameOrIdContainsTheSearch)
{
    const QList<RunningApp> running = RunningApp::of({
        {.id = "org.gnome.TextEditor", .name = "Text Editor", .icon = std::nullopt},
        {.id = "com.example.editor", .name = "Writer", .icon = std::nullopt},
        {.id = "kitty", .name = "kitty", .icon = std::nullopt},
        {.id = "bound.app", .name = "Bound", .icon = std::nullopt},
        {.id = "org.mozilla.firefox", .name = "Firefox", .icon = std::nullopt},
    });
    AppPickerModel picker;
    // Bound ids are compared exactly: "bound.app" is dropped, but "Kitty" does not match "kitty",
    // which stays on offer.
    picker.show(running, {"bound.app", "Kitty"});
    // The search ignores letter case but not blanks: "EDIT" matches the name "Text Editor" and the
    // id "com.example.editor", while " " matches only the name with a space in it.
    picker.setSearchText(QString::fromUtf8(GetParam().search));
    QStringList names;
    for (const RunningApp& app : picker.filteredApps())
        names.append(app.name);
    EXPECT_EQ(names, GetParam().expected);
    // The empty state and the row count both follow the filtered list.
    EXPECT_EQ(picker.isEmpty(), GetParam().expected.isEmpty());
    EXPECT_EQ(picker.filteredAppList()->count(), GetParam().expected.size());
}

INSTANTIATE_TEST_SUITE_P(Searches, AppPickerFilterTest,
                         ::testing::Values(FilterCase{"Empty", "", {"Firefox", "Text Editor", "Writer", "kitty"}},
                                           FilterCase{"CapitalsMatchNameAndId", "EDIT", {"Text Editor", "Writer"}},
                                           FilterCase{"ABlankIsSearchedFor", " ", {"Text Editor"}},
                                           FilterCase{"IdOnly", "mozilla", {"Firefox"}},
                                           FilterCase{"BoundAppsAreNotOffered", "bound", {}},
                                           FilterCase{"NothingMatches", "zzz", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppPickerModelTest, OpensAfreshWithAnEmptySearchAndShowsOnlyIconsItCanDraw)
{
    QTemporaryDir folder;
    const QString iconPath = folder.filePath("app.png");
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(iconPath));

    AppPickerModel picker;
    const QList<RunningApp> running = RunningApp::of({
        {.id = "drawn", .name = "Drawn", .icon = iconPath},
        {.id = "missing", .name = "Missing", .icon = folder.filePath("none.png")},
        {.id = "unknown", .name = "Unknown", .icon = "no-such-icon-anywhere"},
    });
    // None of the names or ids contains "x", so the picker shows nothing.
    picker.show(running, {});
    picker.setSearchText("x");
    EXPECT_TRUE(picker.isEmpty());
    // Showing the picker again resets the search to empty.
    picker.show(running, {});
    EXPECT_EQ(picker.searchText(), "");
    QStringList icons;
    for (const ApplicationListModel::Row& row : picker.filteredAppList()->rows())
        icons.append(row.name + "=" + row.iconSource);
    // Only an icon that can be drawn keeps its source: a missing file and an unknown theme name
    // both give an empty source.
    EXPECT_EQ(icons, (QStringList{"Drawn=" + iconPath, "Missing=", "Unknown="}));
}

// An entry's icon is a file path, a name in the icon theme, or a loose pixmap of the data folders.
TEST(ApplicationIconTest, FindsFilesThemeIconsAndLoosePixmaps)
{
    QTemporaryDir folder;
    const QDir root(folder.path());
    ASSERT_TRUE(root.mkpath("icons/hicolor/48x48/apps") && root.mkpath("data/pixmaps"));
    QFile index(root.filePath("icons/hicolor/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // A minimal theme index with one fixed 48x48 directory, enough for a theme lookup to find the
    // themed icon.
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
    index.close();
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(root.filePath("icons/hicolor/48x48/apps/sondrel-test-themed.png")));
    ASSERT_TRUE(image.save(root.filePath("data/pixmaps/sondrel-test-loose.png")));
    ASSERT_TRUE(image.save(root.filePath("file.png")));
    // The name ends in .png but the content is text, so the file must resolve to a null icon.
    QFile notAnImage(root.filePath("broken.png"));
    ASSERT_TRUE(notAnImage.open(QIODevice::WriteOnly));
    notAnImage.write("not an image");
    notAnImage.close();

    // The search paths and XDG_DATA_DIRS are process-wide, so both are saved here to be restored
    // after the checks.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    // The optional tells an unset variable from one set to an empty value, so the restore can
    // unset it again.
    const std::optional<QByteArray> dataDirs =
        qEnvironmentVariableIsSet("XDG_DATA_DIRS") ? std::optional(qgetenv("XDG_DATA_DIRS")) : std::nullopt;
    QIcon::setThemeSearchPaths({root.filePath("icons")});
    // With XDG_DATA_DIRS pointing at the temporary data folder, the loose pixmap there can be
    // found.
    qputenv("XDG_DATA_DIRS", root.filePath("data").toUtf8());

    EXPECT_FALSE(ApplicationIcon::resolve(root.filePath("file.png")).isNull());
    EXPECT_TRUE(ApplicationIcon::resolve(root.filePath("broken.png")).isNull());
    EXPECT_TRUE(ApplicationIcon::resolve(root.filePath("missing.png")).isNull());
    EXPECT_FALSE(ApplicationIcon::resolve("sondrel-test-themed").isNull());
    EXPECT_FALSE(ApplicationIcon::resolve("sondrel-test-loose").isNull());
    EXPECT_TRUE(ApplicationIcon::resolve("sondrel-test-nowhere").isNull());
    // An empty name resolves to a null icon.
    EXPECT_TRUE(ApplicationIcon::resolve("").isNull());

    // Restores the saved search paths and XDG_DATA_DIRS so that later tests see them as they were.
    QIcon::setThemeSearchPaths(searchPaths);
    if (dataDirs)
        qputenv("XDG_DATA_DIRS", *dataDirs);
    else
        qunsetenv("XDG_DATA_DIRS");
}
