/*
 * Tests the API settings page model. Each service shows as connected only while its key field
 * holds text, the model names and pickers reflect and write the stored settings, and saving a key
 * goes through the fake secret store and answers later. The fixture supplies the shell window that
 * keeps typed key text and show flags, the app state and defaults store, a fake key store whose
 * writes a Gate can hold or that can be made to fail, fake timers and a log. Tests wait with
 * settle until a condition holds, and drive the two-second "Saved" reset by advancing the fake
 * timers.
 */
#include "ui/settings/APISettingsContentModel.h"

#include "Gate.h"
#include "SettingsFixture.h"
#include "ui/design/DesignColors.h"

#include <QSignalSpy>

#include <memory>

namespace {

using namespace std::chrono_literals;

// The page is built on the shell for each test; tests that reset it destroy the page while the
// shell, store and timers live on.
class APISettingsContentModelTest : public SettingsFixture {
protected:
    // Writes both model ids through a fresh AppSettings to the defaults store and then loads them
    // into the app state, so the page sees them as a stored change; every other field keeps its
    // AppSettings default.
    void storeModels(const QString& sttModel, const QString& defaultModel)
    {
        AppSettings settings;
        settings.sttModel = sttModel;
        settings.defaultModel = defaultModel;
        settings.save(defaults);
        appState.setSettings(AppSettings::load(defaults));
    }

    // Flattens a picker's options, in order, to "label=value" strings so a whole list compares in
    // one expectation; an option labelled Whisper with value whisper becomes "Whisper=whisper".
    static QStringList options(PickerOptionListModel* list)
    {
        QStringList texts;
        for (const PickerOptionListModel::Option& option : list->options())
            texts.append(option.label + u'=' + option.value);
        return texts;
    }

    // Counts log lines reporting a failed key write for the named service with the fake store's
    // failure text; callers compare the count before and after a save to learn that this save's
    // failure was logged.
    qsizetype failedWrites(const char* service) const
    {
        return log.lines().count(QStringLiteral("[Keychain] Failed to set %1 API key: %2")
                                     .arg(QString::fromLatin1(service), FakeSecretStore::failureText()));
    }

    // Saves the Deepgram field and waits until the page has the store's answer: "Saved", or the
    // failure that the key store logs.
    void saveDeepgram(APISettingsContentModel& on, bool stored)
    {
        // Both counts are taken before the save, so the waits below look for a new failure line or
        // a new pending timer rather than earlier ones.
        const qsizetype failures = failedWrites("Deepgram");
        const int resets = timers.pendingCount();
        on.saveDeepgramAPIKey();
        // A successful save is recognised by the reset timer it schedules for "Saved"; a failed
        // save schedules none.
        if (stored)
            ASSERT_TRUE(settle([&] { return timers.pendingCount() > resets; }));
        else
            ASSERT_TRUE(settle([&] { return failedWrites("Deepgram") > failures; }));
    }

    // Held in a unique_ptr so a test can destroy the page mid-run with reset() and check what
    // survives it.
    std::unique_ptr<APISettingsContentModel> page = std::make_unique<APISettingsContentModel>(&shell);
};

// The status and the Save offer depend only on whether the field is empty, not on saving and not
// on what the store holds.
TEST_F(APISettingsContentModelTest, AServiceIsConnectedExactlyWhileItsKeyFieldHoldsText)
{
    const ServiceStatus notConfigured{false, "Not configured", DesignColors::recording(), "xmark.circle.fill",
                                      DesignColors::recording()};
    EXPECT_EQ(page->deepgramStatus(), notConfigured);
    EXPECT_EQ(page->openRouterStatus(), notConfigured);
    EXPECT_FALSE(page->canSaveDeepgramKey());
    EXPECT_FALSE(page->canSaveOpenRouterKey());

    // One typed character, not saved, is enough; spaces count.
    page->setDeepgramAPIKey(QStringLiteral("d"));
    page->setOpenRouterAPIKey(QStringLiteral("   "));
    // The two Connected statuses differ only in their last colour, success for one service and
    // primary for the other.
    EXPECT_EQ(page->deepgramStatus(), (ServiceStatus{true, "Connected", DesignColors::success(),
                                                     "checkmark.circle.fill", DesignColors::success()}));
    EXPECT_EQ(page->openRouterStatus(), (ServiceStatus{true, "Connected", DesignColors::success(),
                                                       "checkmark.circle.fill", DesignColors::primary()}));
    EXPECT_TRUE(page->canSaveDeepgramKey());
    EXPECT_TRUE(page->canSaveOpenRouterKey());
    EXPECT_TRUE(store.items.isEmpty()) << "nothing is stored by typing";
    EXPECT_EQ(shell.deepgramAPIKey(), "d") << "the text belongs to the window";

    // Emptying a field of a stored key shows it unconfigured again and offers no Save; the store keeps it.
    store.items.insert(QStringLiteral("deepgramAPIKey"), "dg-stored");
    page->setDeepgramAPIKey(QString());
    EXPECT_EQ(page->deepgramStatus(), notConfigured);
    EXPECT_FALSE(page->canSaveDeepgramKey());
    page->saveDeepgramAPIKey();
    // A short real wait gives any queued write the chance to run before checking that none
    // happened.
    QTest::qWait(20);
    EXPECT_EQ(store.writeCount, 0);
    EXPECT_EQ(store.items.value(QStringLiteral("deepgramAPIKey")), "dg-stored");
}

// The speech name is fixed at Nova-2, and the language name is the text after the last slash, or
// the whole id when it has none: meta/llama/3 gives 3, and an empty id gives an empty name.
TEST_F(APISettingsContentModelTest, TheModelNamesAreNovaTwoAndTheLastPartOfTheDefaultModel)
{
    // Before any change, the default id openai/gpt-5.1 gives gpt-5.1.
    EXPECT_EQ(page->openRouterModelName(), "gpt-5.1");
    const struct {
        const char* stt;
        const char* defaultModel;
        const char* shown;
    } cases[] = {{"whisper", "openai/gpt-4o-mini", "gpt-4o-mini"},
                 {"nova-2", "gpt-4o", "gpt-4o"},
                 {"whisper-large", "meta/llama/3", "3"},
                 {"nova-2", "", ""}};
    for (const auto& c : cases) {
        storeModels(QString::fromUtf8(c.stt), QString::fromUtf8(c.defaultModel));
        EXPECT_EQ(page->deepgramModelName(), "Nova-2") << "whatever the speech model";
        EXPECT_EQ(page->openRouterModelName(), QString::fromUtf8(c.shown)) << c.defaultModel;
    }
}

TEST_F(APISettingsContentModelTest, PickersOfferTheirModelsAndTheLanguageModelInUseByItsId)
{
    const QStringList llmModels{"GPT-4.1 Nano=openai/gpt-4.1-nano",
                                "GPT-4o Mini=openai/gpt-4o-mini",
                                "GPT-4o=openai/gpt-4o",
                                "Claude 3.5 Sonnet=anthropic/claude-3.5-sonnet",
                                "Claude 3 Haiku=anthropic/claude-3-haiku",
                                "DeepSeek Chat=deepseek/deepseek-chat"};
    // The speech picker lists four fixed options; the language picker lists six fixed ones,
    // followed by the id in use whenever it is not among them.
    EXPECT_EQ(options(page->sttModelPicker()->options()),
              (QStringList{"Nova-2 (Best)=nova-2", "Nova-2 General=nova-2-general", "Whisper=whisper",
                           "Whisper Large=whisper-large"}));
    // The default language model, openai/gpt-5.1, is none of the fixed options: it is offered by its
    // id and shown as the selection, and nothing is written for showing it.
    EXPECT_EQ(options(page->llmModelPicker()->options()), llmModels + QStringList{"openai/gpt-5.1=openai/gpt-5.1"});
    // The write count is taken after the page is built, so the checks below show that reading the
    // selection and building a second page store nothing.
    const int writes = defaults.writes;
    EXPECT_EQ(page->sttModelPicker()->selectedIndex(), 0);
    EXPECT_EQ(page->sttModelPicker()->selectedLabel(), "Nova-2 (Best)");
    // Index 6 is the entry added after the six fixed options.
    EXPECT_EQ(page->llmModelPicker()->selectedIndex(), 6);
    EXPECT_EQ(page->llmModelPicker()->selectedLabel(), "openai/gpt-5.1");
    APISettingsContentModel again(&shell);
    EXPECT_EQ(again.llmModelPicker()->selectedLabel(), "openai/gpt-5.1");
    EXPECT_EQ(defaults.writes, writes);
    EXPECT_EQ(appState.settings().defaultModel, "openai/gpt-5.1");

    // Each choose saves and announces once, so the two picks below must give exactly two
    // settingsChanged signals and two writes.
    QSignalSpy announced(&appState, &AppState::settingsChanged);
    // Index 4 is Claude 3 Haiku in the fixed list.
    page->llmModelPicker()->choose(4);
    EXPECT_EQ(appState.settings().defaultModel, "anthropic/claude-3-haiku");
    EXPECT_EQ(storedSettings().defaultModel, "anthropic/claude-3-haiku");
    EXPECT_EQ(page->llmModelPicker()->selectedLabel(), "Claude 3 Haiku");
    EXPECT_EQ(page->openRouterModelName(), "claude-3-haiku");
    // The default stays offered, so it can be picked back.
    EXPECT_EQ(options(page->llmModelPicker()->options()), llmModels + QStringList{"openai/gpt-5.1=openai/gpt-5.1"});

    // Choosing a speech model writes sttModel and leaves the language model chosen before, and the
    // shown speech name stays Nova-2.
    page->sttModelPicker()->choose(2);
    EXPECT_EQ(storedSettings().sttModel, "whisper");
    EXPECT_EQ(storedSettings().defaultModel, "anthropic/claude-3-haiku");
    EXPECT_EQ(page->sttModelPicker()->selectedLabel(), "Whisper");
    EXPECT_EQ(page->deepgramModelName(), "Nova-2");
    EXPECT_EQ(announced.count(), 2);
    EXPECT_EQ(defaults.writes, writes + 2);

    // Picking the kept default entry at index 6 stores its id again.
    page->llmModelPicker()->choose(6);
    EXPECT_EQ(storedSettings().defaultModel, "openai/gpt-5.1");
    EXPECT_EQ(page->llmModelPicker()->selectedIndex(), 6);

    // A language model stored by hand is offered by its id after the default; an unknown speech
    // model is shown as no selection.
    storeModels(QStringLiteral("nova-3"), QStringLiteral("openai/o3"));
    // The options are rebuilt from the loaded settings: the default entry stays after the fixed
    // list and the hand-stored id follows it, while nova-3 matches no speech option, so the index
    // is -1 and the label empty.
    EXPECT_EQ(options(page->llmModelPicker()->options()),
              llmModels + (QStringList{"openai/gpt-5.1=openai/gpt-5.1", "openai/o3=openai/o3"}));
    EXPECT_EQ(page->llmModelPicker()->selectedLabel(), "openai/o3");
    EXPECT_EQ(page->sttModelPicker()->selectedIndex(), -1);
    EXPECT_EQ(page->sttModelPicker()->selectedLabel(), "");
    // Once the stored id is a fixed option again, its extra entry goes and only the default stays
    // appended.
    storeModels(QStringLiteral("nova-2"), QStringLiteral("openai/gpt-4o"));
    EXPECT_EQ(options(page->llmModelPicker()->options()), llmModels + QStringList{"openai/gpt-5.1=openai/gpt-5.1"});
    EXPECT_EQ(page->llmModelPicker()->selectedLabel(), "GPT-4o");
}

// The key is stored with its surrounding spaces, "Saved" shows only once the store has accepted
// it, and it lasts exactly 2000 ms.
TEST_F(APISettingsContentModelTest, SaveStoresTheKeyAsTypedAndSaysSavedForTwoSecondsOnceTheStoreHoldsIt)
{
    EXPECT_EQ(page->deepgramSaveTitle(), "Save");
    EXPECT_EQ(page->deepgramSaveColor(), DesignColors::primary());
    page->setDeepgramAPIKey(QStringLiteral("  dg key  "));

    // The Gate holds the store's write: awaitArrivals confirms that the write has started, and
    // open lets it finish, so the state in between can be checked.
    Gate keyring;
    store.onWrite = keyring.passage();
    page->saveDeepgramAPIKey();
    ASSERT_TRUE(keyring.awaitArrivals());
    EXPECT_FALSE(page->deepgramSaved()) << "not before the store has it";
    EXPECT_EQ(page->deepgramSaveTitle(), "Save");
    keyring.open();
    ASSERT_TRUE(settle([&] { return page->deepgramSaved(); }));
    EXPECT_EQ(store.items.value(QStringLiteral("deepgramAPIKey")), "  dg key  ");
    EXPECT_EQ(page->deepgramSaveTitle(), "Saved");
    EXPECT_EQ(page->deepgramSaveColor(), DesignColors::success());
    EXPECT_FALSE(page->openRouterSaved());
    // Comparing with a default AppSettings shows that saving a key left the settings untouched.
    EXPECT_EQ(appState.settings(), AppSettings()) << "a key never goes into the settings";

    // At 1999 ms "Saved" still shows; the next millisecond reaches the 2000 ms reset.
    timers.advance(1999ms);
    EXPECT_TRUE(page->deepgramSaved());
    timers.advance(1ms);
    EXPECT_FALSE(page->deepgramSaved());
    EXPECT_EQ(page->deepgramSaveTitle(), "Save");
}

// Each save schedules its own reset and the second does not restart the first, so "Saved" ends
// 2000 ms after the first save.
TEST_F(APISettingsContentModelTest, TwoSavesASecondApartReturnToSaveTwoSecondsAfterTheFirst)
{
    page->setOpenRouterAPIKey(QStringLiteral("sk-or-1"));
    page->saveOpenRouterAPIKey();
    ASSERT_TRUE(settle([&] { return page->openRouterSaved(); }));
    timers.advance(1000ms);
    page->setOpenRouterAPIKey(QStringLiteral("sk-or-2"));
    page->saveOpenRouterAPIKey();
    // Two pending timers show that the second save was accepted and got its own reset.
    ASSERT_TRUE(settle([&] { return timers.pendingCount() == 2; }));
    EXPECT_EQ(store.items.value(QStringLiteral("openRouterAPIKey")), "sk-or-2");
    EXPECT_TRUE(page->openRouterSaved());

    timers.advance(1000ms);
    EXPECT_FALSE(page->openRouterSaved()) << "the first save's reset is not replaced";
    // At 2000 ms the first reset fires and leaves the second one's, which fires at 3000 ms with
    // "Saved" already off.
    EXPECT_EQ(timers.pendingCount(), 1);
    timers.advance(1000ms);
    EXPECT_FALSE(page->openRouterSaved());
}

// A failed write clears "Saved" at once, keeps Save usable, records the store's reason for that
// service only and logs one line, while the store keeps the earlier key.
TEST_F(APISettingsContentModelTest, AFailedWriteShowsSaveWithTheStoresReasonAndIsLogged)
{
    page->setDeepgramAPIKey(QStringLiteral("dg-1"));
    saveDeepgram(*page, true);
    ASSERT_TRUE(page->deepgramSaved());
    EXPECT_EQ(page->deepgramSaveFailure(), "");

    // A failed write while "Saved" still shows turns the button back at once.
    store.failWrites = true;
    page->setDeepgramAPIKey(QStringLiteral("dg-2"));
    saveDeepgram(*page, false);
    EXPECT_FALSE(page->deepgramSaved());
    EXPECT_EQ(page->deepgramSaveTitle(), "Save");
    EXPECT_EQ(page->deepgramSaveColor(), DesignColors::primary());
    EXPECT_TRUE(page->canSaveDeepgramKey()) << "the user can try again";
    EXPECT_EQ(page->deepgramSaveFailure(), FakeSecretStore::refusalReason());
    EXPECT_EQ(page->openRouterSaveFailure(), "");
    // The failed write left the first saved key in place.
    EXPECT_EQ(store.items.value(QStringLiteral("deepgramAPIKey")), "dg-1");
    EXPECT_EQ(failedWrites("Deepgram"), 1);

    // The same for a first save that fails: no "Saved" at any time.
    QSignalSpy savedChanges(page.get(), &APISettingsContentModel::openRouterSavedChanged);
    page->setOpenRouterAPIKey(QStringLiteral("sk-or"));
    page->saveOpenRouterAPIKey();
    ASSERT_TRUE(settle([&] { return failedWrites("OpenRouter") == 1; }));
    // Delivers any signals still queued before they are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(savedChanges.count(), 0);
    // The failed save scheduled no timer; the one pending is the first Deepgram save's reset.
    EXPECT_EQ(timers.pendingCount(), 1) << "only the first Deepgram save's reset";
    EXPECT_FALSE(store.items.contains(QStringLiteral("openRouterAPIKey")));
    EXPECT_EQ(page->openRouterSaveFailure(), FakeSecretStore::refusalReason());

    // A save that the store takes clears the reason.
    store.failWrites = false;
    // The field still holds dg-2, so this save stores it and clears the earlier reason.
    saveDeepgram(*page, true);
    EXPECT_EQ(page->deepgramSaveFailure(), "");
}

// Destroying the page while its write is held must not stop the write, and the answer that comes
// afterwards must not schedule a reset.
TEST_F(APISettingsContentModelTest, APageLeftWhileItsWriteRunsTakesNoAnswerAndLeavesNoTimer)
{
    page->setDeepgramAPIKey(QStringLiteral("dg-key"));
    Gate keyring;
    store.onWrite = keyring.passage();
    page->saveDeepgramAPIKey();
    ASSERT_TRUE(keyring.awaitArrivals());
    // The page goes between the write starting and finishing.
    page.reset();
    keyring.open();

    // The write still happens; its answer finds no page.
    ASSERT_TRUE(settle([&] { return store.writeCount == 1; }));
    // A short real wait lets any late answer pass through the event loop before checking that no
    // timer was added.
    QTest::qWait(50);
    EXPECT_EQ(store.items.value(QStringLiteral("deepgramAPIKey")), "dg-key");
    EXPECT_EQ(timers.pendingCount(), 0);
}

// Destroying the page cancels its pending reset, so advancing past 2 s afterwards has nothing to
// fire.
TEST_F(APISettingsContentModelTest, TheSavedResetGoesWithItsPage)
{
    page->setDeepgramAPIKey(QStringLiteral("dg-key"));
    saveDeepgram(*page, true);
    ASSERT_TRUE(page->deepgramSaved());
    EXPECT_EQ(timers.pendingCount(), 1);
    page.reset();
    EXPECT_EQ(timers.pendingCount(), 0);
    timers.advance(2s);

    // A page built anew starts at "Save".
    APISettingsContentModel next(&shell);
    // A new page does not carry "Saved" over from the one before.
    EXPECT_FALSE(next.deepgramSaved());
}

// Typed key text and show flags live on the shell, so a new page reads them back; the toggles flip
// the shell's showingAPIKey for OpenRouter and showingDeepgramAPIKey for Deepgram.
TEST_F(APISettingsContentModelTest, KeyTextsAndShowFlagsOutliveThePage)
{
    page->setOpenRouterAPIKey(QStringLiteral("sk-or-typed"));
    page->toggleShowingOpenRouterKey();
    EXPECT_TRUE(page->showingOpenRouterKey());
    EXPECT_FALSE(page->showingDeepgramKey());
    page.reset();

    APISettingsContentModel next(&shell);
    EXPECT_EQ(next.openRouterAPIKey(), "sk-or-typed");
    EXPECT_TRUE(next.showingOpenRouterKey());
    next.toggleShowingOpenRouterKey();
    next.toggleShowingDeepgramKey();
    EXPECT_FALSE(shell.showingAPIKey());
    EXPECT_TRUE(shell.showingDeepgramAPIKey());
    EXPECT_EQ(next.openRouterAPIKey(), "sk-or-typed") << "masking keeps the text";
}

TEST_F(APISettingsContentModelTest, TheLinksOpenTheServicesKeyPages)
{
    // Both opens go through the fixture's URL opener, which records the addresses in call order.
    page->openDeepgramKeyPage();
    page->openOpenRouterKeyPage();
    EXPECT_EQ(urlOpener.opened,
              (QStringList{"https://console.deepgram.com/signup", "https://openrouter.ai/settings/keys"}));
}

} // namespace
