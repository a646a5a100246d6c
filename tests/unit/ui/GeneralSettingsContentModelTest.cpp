/*
 * Tests GeneralSettingsContentModel, the general settings page, over the shared AppState and the
 * counting defaults store from SettingsFixture. The page shows today's input count, the current
 * scene, three switches and a speech-language picker, all read from appState. Each switch or pick
 * goes through appState, which saves the whole record to defaults once and emits settingsChanged.
 * A page built without a shell shows defaults and writes nothing until setShell attaches it, after
 * which it follows appState.
 */
#include "ui/settings/GeneralSettingsContentModel.h"

#include "SettingsFixture.h"

#include <QSignalSpy>

namespace {

class GeneralSettingsContentModelTest : public SettingsFixture {
protected:
    // Saves a fresh record with only the language set, then loads it back into appState. The page
    // is bypassed, so this models a value already on disk.
    void storeLanguage(const QString& language)
    {
        AppSettings settings;
        settings.sttLanguage = language;
        settings.save(defaults);
        appState.setSettings(AppSettings::load(defaults));
    }

    // Joins each option's label and value with '=', so one list comparison checks both, in order.
    QStringList labels()
    {
        QStringList labels;
        for (const PickerOptionListModel::Option& option : page.languagePicker()->options()->options())
            labels.append(option.label + u'=' + option.value);
        return labels;
    }

    // Built with the fixture, after SettingsFixture's members, so shell already exists.
    GeneralSettingsContentModel page{&shell};
};

TEST_F(GeneralSettingsContentModelTest, CountsTodaysInputsWithABarThatIsFullFromAHundred)
{
    EXPECT_EQ(page.countText(), "0");
    EXPECT_EQ(page.progress(), 0);

    // One change signal per increment: 1234 increments give 1234 signals.
    QSignalSpy changes(&page, &GeneralSettingsContentModel::todayInputCountChanged);
    const struct {
        int count;
        const char* text;
        qreal progress;
    } steps[] = {{37, "37", 0.37}, {100, "100", 1}, {250, "250", 1}, {1234, "1234", 1}};
    int count = 0;
    for (const auto& step : steps) {
        // count carries over from the previous step, so each step adds only the difference, 37
        // then 63 more, and so on.
        while (count < step.count) {
            appState.incrementInputCount();
            ++count;
        }
        EXPECT_EQ(page.countText(), step.text) << "plain digits, no separators";
        EXPECT_DOUBLE_EQ(page.progress(), step.progress) << step.count;
    }
    EXPECT_EQ(changes.count(), 1234);
}

TEST_F(GeneralSettingsContentModelTest, ShowsTheCurrentSceneAsItChanges)
{
    EXPECT_EQ(page.currentSceneName(), Scene::defaultScenes().first().name);
    EXPECT_EQ(page.currentSceneIcon(), Scene::defaultScenes().first().icon);
    QSignalSpy changes(&page, &GeneralSettingsContentModel::currentSceneChanged);
    // Any scene but the first works, so one change signal is expected.
    appState.setCurrentScene(Scene::defaultScenes().at(2));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(page.currentSceneName(), Scene::defaultScenes().at(2).name);
    EXPECT_EQ(page.currentSceneIcon(), Scene::defaultScenes().at(2).icon);
}

TEST_F(GeneralSettingsContentModelTest, EachSwitchWritesItsOneFieldAndSavesTheRecordOnce)
{
    EXPECT_TRUE(page.playSounds());
    EXPECT_FALSE(page.showPreviewBeforeInsert());
    EXPECT_TRUE(page.autoDetectScene());

    // Each row pairs a setter and getter on the page with the AppSettings field they drive. The
    // last row turns playSounds back on, so a change back to true is checked as well.
    const struct {
        void (GeneralSettingsContentModel::*set)(bool);
        bool (GeneralSettingsContentModel::*get)() const;
        bool AppSettings::*field;
        bool value;
    } flips[] = {
        {&GeneralSettingsContentModel::setPlaySounds, &GeneralSettingsContentModel::playSounds,
         &AppSettings::playSounds, false},
        {&GeneralSettingsContentModel::setShowPreviewBeforeInsert,
         &GeneralSettingsContentModel::showPreviewBeforeInsert, &AppSettings::showPreviewBeforeInsert, true},
        {&GeneralSettingsContentModel::setAutoDetectScene, &GeneralSettingsContentModel::autoDetectScene,
         &AppSettings::autoDetectScene, false},
        {&GeneralSettingsContentModel::setPlaySounds, &GeneralSettingsContentModel::playSounds,
         &AppSettings::playSounds, true},
    };
    for (const auto& flip : flips) {
        // The expected record starts from the current settings, so earlier flips stay in it and
        // only this field differs.
        AppSettings expected = appState.settings();
        expected.*flip.field = flip.value;
        QSignalSpy announced(&appState, &AppState::settingsChanged);
        // Snapshot of the store's write count, so exactly one save per flip can be checked.
        const int writes = defaults.writes;

        (page.*flip.set)(flip.value);
        EXPECT_EQ((page.*flip.get)(), flip.value);
        EXPECT_EQ(appState.settings(), expected) << "only that field changes";
        EXPECT_EQ(storedSettings(), expected) << "the record is saved at once";
        EXPECT_EQ(announced.count(), 1);
        EXPECT_EQ(defaults.writes, writes + 1);
    }
}

TEST_F(GeneralSettingsContentModelTest, OffersTheFiveLanguagesAndShowsTheStoredOne)
{
    // Five options in this fixed order. English at index 1 is selected because it is the default
    // language.
    EXPECT_EQ(labels(), (QStringList{"Chinese=zh", "English=en", "Multi (Mixed)=multi", "Japanese=ja", "Korean=ko"}));
    EXPECT_EQ(page.languagePicker()->selectedIndex(), 1);
    EXPECT_EQ(page.languagePicker()->selectedLabel(), "English");

    // Index 2 is the mixed option, whose stored value is "multi".
    page.languagePicker()->choose(2);
    EXPECT_EQ(appState.settings().sttLanguage, "multi");
    EXPECT_EQ(storedSettings().sttLanguage, "multi");
    EXPECT_EQ(page.languagePicker()->selectedIndex(), 2);
    EXPECT_EQ(page.languagePicker()->selectedLabel(), "Multi (Mixed)");
}

TEST_F(GeneralSettingsContentModelTest, ALanguageNoneOfTheOptionsStoresShowsNoSelectionAndIsNotRewritten)
{
    // "de" is not the value of any of the five options.
    storeLanguage(QStringLiteral("de"));
    const int writes = defaults.writes;
    // A page built after the store, so the picker's first read meets the unknown value.
    GeneralSettingsContentModel shown(&shell);
    EXPECT_EQ(shown.languagePicker()->selectedIndex(), -1);
    EXPECT_EQ(shown.languagePicker()->selectedLabel(), "");
    EXPECT_EQ(defaults.writes, writes);
    EXPECT_EQ(appState.settings().sttLanguage, "de");

    // A pick that is no option changes nothing either; a real pick replaces the value.
    shown.languagePicker()->choose(5);
    shown.languagePicker()->choose(-1);
    EXPECT_EQ(defaults.writes, writes);
    shown.languagePicker()->choose(4);
    EXPECT_EQ(storedSettings().sttLanguage, "ko");
    EXPECT_EQ(shown.languagePicker()->selectedLabel(), "Korean");
}

TEST_F(GeneralSettingsContentModelTest, APageWithoutItsWindowShowsDefaultsAndWritesNothing)
{
    const int writes = defaults.writes;
    // Default-constructed without a shell, so it reads defaults and has nowhere to write.
    GeneralSettingsContentModel detached;
    EXPECT_EQ(detached.countText(), "0");
    EXPECT_EQ(detached.languagePicker()->selectedLabel(), "English");
    detached.setPlaySounds(false);
    detached.languagePicker()->choose(0);
    EXPECT_EQ(defaults.writes, writes);
    EXPECT_TRUE(appState.settings().playSounds);

    // Attaching emits one selectionChanged. A later change in appState emits another, showing the
    // page now follows appState.
    QSignalSpy attached(detached.languagePicker(), &SettingsFieldPicker::selectionChanged);
    detached.setShell(&shell);
    EXPECT_EQ(attached.count(), 1);
    appState.modifySettings([](AppSettings& settings) { settings.sttLanguage = QStringLiteral("ja"); });
    EXPECT_EQ(attached.count(), 2);
    EXPECT_EQ(detached.languagePicker()->selectedLabel(), "Japanese");
}

} // namespace
