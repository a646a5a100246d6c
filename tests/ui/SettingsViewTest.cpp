#include "DesktopPalettes.h"
#include "FakeKeyEventMonitor.h"
#include "SettingsWindowTest.h"
#include "core/AppSettings.h"
#include "shell/HotkeyManager.h"
#include "ui/design/DesignColors.h"
#include "ui/settings/SettingsAppearance.h"
#include "ui/settings/SettingsViewModel.h"

#include <QGuiApplication>
#include <QQuickItem>

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

// The settings window with the hotkey monitor listening on a fake keyboard.
class SettingsViewTest : public SettingsWindowTest {
protected:
    // Selects a page from the sidebar and waits until it is shown and faded in.
    QQuickItem* show(const char* rawValue, const char* pageName)
    {
        QQuickItem* button = harness.item(QStringLiteral("sidebarButton") + QString::fromLatin1(rawValue));
        if (!button)
            return nullptr;
        harness.click(button);
        QQuickItem* page = nullptr;
        const bool shown = harness.waitFor([&] {
            page = harness.find(QString::fromLatin1(pageName));
            return page && page->opacity() == 1;
        });
        EXPECT_TRUE(shown) << pageName;
        harness.moveMouse(QPointF(100, 420));
        return shown ? page : nullptr;
    }

    QString textOf(const QString& name, const QQuickItem* within = nullptr) const
    {
        const QQuickItem* found = harness.item(name, within);
        return found ? found->property("text").toString() : QString();
    }
    // Colours as the views hold them, eight bits a channel.
    QRgb colourOf(const QString& name, const QQuickItem* within = nullptr) const
    {
        const QQuickItem* found = harness.item(name, within);
        return found ? found->property("color").value<QColor>().rgba() : 0;
    }

    // Scrolls the page area to its end.
    void scrollToEnd()
    {
        QQuickItem* area = harness.item(QStringLiteral("pageArea"));
        const qreal end = area->property("contentHeight").toReal() - area->height();
        area->setProperty("contentY", std::max<qreal>(0, end));
        harness.wait(50);
    }

    FakeKeyEventMonitor keyboard;
    HotkeyManager hotkeyManager{defaults, log, notifications, keyboard};
};

struct PageCase {
    const char* rawValue;
    const char* page;
    const char* screenshot;
};

const PageCase pages[] = {
    {"General", "generalSettingsContent", "general"},
    {"API", "apiSettingsContent", "api"},
    {"Scenes", "scenesSettingsContent", "scenes"},
    {"Snippets", "snippetsSettingsContent", "snippets"},
    {"Vocabulary", "vocabularySettingsContent", "vocabulary"},
    {"Hotkey", "hotkeySettingsContent", "hotkey"},
};

TEST_F(SettingsViewTest, OpensOnGeneralBesideTheSidebarAndShowsEveryPageFromIt)
{
    QQuickItem* root = open();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->size(), QSizeF(700, 500));
    ASSERT_TRUE(harness.waitFor([&] { return harness.find(QStringLiteral("generalSettingsContent")); }));
    harness.wait(400);
    harness.screenshot(QStringLiteral("SettingsView"), QStringLiteral("general"));

    // Three columns: the white 200-wide sidebar, a 1-wide rule, the page area.
    EXPECT_EQ(sceneRect(harness.item(QStringLiteral("sidebar"))), QRectF(0, 0, 200, 500));
    EXPECT_EQ(colourOf(QStringLiteral("sidebar")), qRgb(255, 255, 255));
    EXPECT_EQ(sceneRect(harness.item(QStringLiteral("sidebarRule"))), QRectF(200, 0, 1, 500));
    EXPECT_EQ(sceneRect(harness.item(QStringLiteral("pageArea"))), QRectF(201, 0, 499, 500));
    EXPECT_EQ(root->property("color").value<QColor>(), SettingsAppearance::backgroundPrimary());
    EXPECT_EQ(textOf(QStringLiteral("sidebarHeaderTitle")), "Sondrel");
    EXPECT_EQ(textOf(QStringLiteral("versionText")), "v1.0.0");
    EXPECT_EQ(sceneRect(harness.item(QStringLiteral("versionText"))).bottom(), 500 - 16);
    EXPECT_EQ(sceneRect(harness.item(QStringLiteral("versionText"))).left(), 16);
    EXPECT_EQ(sceneRect(harness.item(QStringLiteral("sidebarHeaderIcon"))).left(), 16);

    // The rows in order; only General in the selected look.
    qreal lastTop = 0;
    for (const PageCase& page : pages) {
        const QQuickItem* row = harness.item(QStringLiteral("sidebarButton") + QString::fromLatin1(page.rawValue));
        ASSERT_NE(row, nullptr);
        EXPECT_GT(sceneRect(row).top(), lastTop);
        lastTop = sceneRect(row).top();
        EXPECT_EQ(textOf(QStringLiteral("sidebarTitle"), row), QString::fromLatin1(page.rawValue));
        const bool selected = QByteArray(page.rawValue) == "General";
        EXPECT_EQ(harness.item(QStringLiteral("sidebarSelection"), row)->opacity(), selected ? 1 : 0) << page.rawValue;
        EXPECT_FALSE(harness.item(QStringLiteral("sidebarHover"), row)->isVisible());
        EXPECT_EQ(colourOf(QStringLiteral("sidebarTitle"), row),
                  rgba(selected ? SettingsAppearance::textPrimary() : SettingsAppearance::textSecondary()));
        EXPECT_EQ(harness.item(QStringLiteral("sidebarTitle"), row)->property("font").value<QFont>().weight(),
                  selected ? QFont::DemiBold : QFont::Normal);
        EXPECT_EQ(sceneRect(harness.item(QStringLiteral("sidebarSelection"), row)).left(), 8);
        EXPECT_EQ(sceneRect(harness.item(QStringLiteral("sidebarSelection"), row)).right(), 192);
    }

    for (const PageCase& page : pages) {
        QQuickItem* shown = show(page.rawValue, page.page);
        ASSERT_NE(shown, nullptr) << page.rawValue;
        EXPECT_EQ(model->selectedTab().rawValue(), QString::fromLatin1(page.rawValue));
        // The page stands 20 in from the page area's edges.
        EXPECT_EQ(sceneRect(shown).left(), 221);
        EXPECT_EQ(sceneRect(shown).width(), 459);
        harness.wait(350);
        harness.screenshot(QStringLiteral("SettingsView"), QString::fromLatin1(page.screenshot));
        if (QByteArray(page.page) == "standInSettingsContent") {
            EXPECT_EQ(textOf(QStringLiteral("cardTitle"), shown), QString::fromLatin1(page.rawValue));
        }
        const QQuickItem* selectedRow =
            harness.item(QStringLiteral("sidebarButton") + QString::fromLatin1(page.rawValue));
        EXPECT_EQ(harness.item(QStringLiteral("sidebarSelection"), selectedRow)->opacity(), 1);
        EXPECT_EQ(colourOf(QStringLiteral("sidebarSelection"), selectedRow),
                  rgba(DesignColors::withOpacity(DesignColors::primary(), 0.1)));
    }
    // Only the selected page exists.
    EXPECT_EQ(harness.find(QStringLiteral("generalSettingsContent")), nullptr);
    EXPECT_EQ(harness.find(QStringLiteral("apiSettingsContent")), nullptr);

    // The two longer pages scroll inside the page area; the sidebar stays.
    for (const PageCase& page : {pages[1], pages[5]}) {
        show(page.rawValue, page.page);
        QQuickItem* area = harness.item(QStringLiteral("pageArea"));
        EXPECT_GT(area->property("contentHeight").toReal(), 500) << page.rawValue;
        scrollToEnd();
        harness.screenshot(QStringLiteral("SettingsView"),
                           QString::fromLatin1(page.screenshot) + QStringLiteral("-end"));
        EXPECT_EQ(sceneRect(harness.item(QStringLiteral("versionText"))).bottom(), 500 - 16);
    }
}

TEST_F(SettingsViewTest, HoveringARowThatIsNotSelectedDrawsTheGrayHighlight)
{
    ASSERT_NE(open(), nullptr);
    QQuickItem* snippets = harness.item(QStringLiteral("sidebarButtonSnippets"));
    harness.hover(snippets);
    const QQuickItem* gray = harness.item(QStringLiteral("sidebarHover"), snippets);
    ASSERT_TRUE(harness.waitFor([&] { return gray->isVisible(); }));
    EXPECT_EQ(colourOf(QStringLiteral("sidebarHover"), snippets),
              rgba(DesignColors::withOpacity(SettingsAppearance::gray(), 0.1)));
    harness.screenshot(QStringLiteral("SettingsView"), QStringLiteral("hovered-row"));
    // Over the selected row the tint stays and no gray is drawn; the row left loses its gray at once.
    QQuickItem* general = harness.item(QStringLiteral("sidebarButtonGeneral"));
    harness.hover(general);
    ASSERT_TRUE(harness.waitFor([&] { return !gray->isVisible(); }));
    EXPECT_FALSE(harness.item(QStringLiteral("sidebarHover"), general)->isVisible());
    EXPECT_EQ(harness.item(QStringLiteral("sidebarSelection"), general)->opacity(), 1);
}

TEST_F(SettingsViewTest, ATypedKeySurvivesPageSwitchesIsSavedAndAReopenedWindowStartsAfresh)
{
    ASSERT_NE(open(), nullptr);
    QQuickItem* api = show("API", "apiSettingsContent");
    ASSERT_NE(api, nullptr);
    QQuickItem* deepgramCard = harness.item(QStringLiteral("deepgramKeyCard"));
    QQuickItem* field = harness.item(QStringLiteral("keyField"), deepgramCard);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), "");
    EXPECT_EQ(textOf(QStringLiteral("keyFieldPlaceholder"), field), "Enter your Deepgram API key");
    EXPECT_FALSE(harness.item(QStringLiteral("saveButton"), deepgramCard)->isEnabled());
    EXPECT_EQ(textOf(QStringLiteral("statusText"), harness.item(QStringLiteral("deepgramStatusCard"))),
              "Not configured");

    harness.click(field);
    harness.typeText(QStringLiteral("dg-typed-key"));
    EXPECT_EQ(model->deepgramAPIKey(), "dg-typed-key");
    EXPECT_EQ(field->property("echoMode").toInt(), 2) << "masked";
    EXPECT_EQ(textOf(QStringLiteral("statusText"), harness.item(QStringLiteral("deepgramStatusCard"))), "Connected");
    EXPECT_TRUE(harness.item(QStringLiteral("saveButton"), deepgramCard)->isEnabled());
    harness.click(harness.item(QStringLiteral("showKeyButton"), deepgramCard));
    EXPECT_EQ(field->property("echoMode").toInt(), 0) << "plain";
    EXPECT_EQ(harness.item(QStringLiteral("showKeySymbol"), deepgramCard)->property("name").toString(), "eye.slash");
    harness.wait(300);
    harness.screenshot(QStringLiteral("SettingsView"), QStringLiteral("api-typed"));

    // Away and back: the text and the plain look are kept, Save is not.
    show("Hotkey", "hotkeySettingsContent");
    api = show("API", "apiSettingsContent");
    ASSERT_NE(api, nullptr);
    deepgramCard = harness.item(QStringLiteral("deepgramKeyCard"));
    field = harness.item(QStringLiteral("keyField"), deepgramCard);
    EXPECT_EQ(field->property("text").toString(), "dg-typed-key");
    EXPECT_EQ(field->property("echoMode").toInt(), 0);
    EXPECT_TRUE(store.items.isEmpty());

    QQuickItem* save = harness.item(QStringLiteral("saveButton"), deepgramCard);
    harness.click(save);
    ASSERT_TRUE(harness.waitFor([&] { return textOf(QStringLiteral("saveTitle"), deepgramCard) == "Saved"; }));
    EXPECT_EQ(store.items.value(QStringLiteral("deepgramAPIKey")), "dg-typed-key");
    EXPECT_TRUE(harness.item(QStringLiteral("saveCheckmark"), deepgramCard)->isVisible());
    harness.wait(300);
    harness.screenshot(QStringLiteral("SettingsView"), QStringLiteral("api-saved"));
    EXPECT_EQ(harness.grab().pixelColor(sceneRect(save).topLeft().toPoint() + QPoint(4, sceneRect(save).height() / 2)),
              DesignColors::success());
    timers.advance(2s);
    EXPECT_EQ(textOf(QStringLiteral("saveTitle"), deepgramCard), "Save");

    // Closed and opened again: General, hidden keys, the stored key read back.
    close();
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(model->selectedTab().rawValue(), "General");
    ASSERT_TRUE(harness.waitFor([&] { return model->deepgramAPIKey() == "dg-typed-key"; }));
    api = show("API", "apiSettingsContent");
    deepgramCard = harness.item(QStringLiteral("deepgramKeyCard"));
    field = harness.item(QStringLiteral("keyField"), deepgramCard);
    EXPECT_EQ(field->property("text").toString(), "dg-typed-key");
    EXPECT_EQ(field->property("echoMode").toInt(), 2);
    EXPECT_EQ(textOf(QStringLiteral("saveTitle"), deepgramCard), "Save");
    EXPECT_EQ(harness.item(QStringLiteral("keyField"), harness.item(QStringLiteral("openRouterKeyCard")))
                  ->property("text")
                  .toString(),
              "");
}

TEST_F(SettingsViewTest, AKeyTheStoreRefusesShowsTheStoresReasonUnderItsField)
{
    store.failWrites = true;
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(show("API", "apiSettingsContent"), nullptr);
    QQuickItem* card = harness.item(QStringLiteral("openRouterKeyCard"));
    const QQuickItem* failure = harness.item(QStringLiteral("keyFailure"), card);
    EXPECT_FALSE(failure->isVisible());
    harness.click(harness.item(QStringLiteral("keyField"), card));
    harness.typeText(QStringLiteral("sk-or-typed"));
    harness.click(harness.item(QStringLiteral("saveButton"), card));
    ASSERT_TRUE(harness.waitFor([&] { return failure->isVisible(); }));
    EXPECT_EQ(failure->property("text").toString(), FakeSecretStore::refusalReason());
    EXPECT_EQ(textOf(QStringLiteral("saveTitle"), card), "Save");
    harness.wait(300);
    // Under the field, inside the card, and the other card says nothing.
    const QRectF field = sceneRect(harness.item(QStringLiteral("keyField"), card));
    EXPECT_GT(sceneRect(failure).top(), field.bottom());
    EXPECT_LE(sceneRect(failure).bottom(), sceneRect(card).bottom());
    EXPECT_FALSE(
        harness.item(QStringLiteral("keyFailure"), harness.item(QStringLiteral("deepgramKeyCard")))->isVisible());
    harness.wait(300);
    harness.screenshot(QStringLiteral("SettingsView"), QStringLiteral("api-key-refused"));

    // Saved at the next try: the reason goes.
    store.failWrites = false;
    harness.click(harness.item(QStringLiteral("saveButton"), card));
    ASSERT_TRUE(harness.waitFor([&] { return textOf(QStringLiteral("saveTitle"), card) == "Saved"; }));
    EXPECT_FALSE(failure->isVisible());
}

TEST_F(SettingsViewTest, TheLinksOpenTheKeyPages)
{
    ASSERT_NE(open(), nullptr);
    show("API", "apiSettingsContent");
    harness.click(harness.item(QStringLiteral("keyPageLink"), harness.item(QStringLiteral("deepgramKeyCard"))));
    harness.click(harness.item(QStringLiteral("keyPageLink"), harness.item(QStringLiteral("openRouterKeyCard"))));
    EXPECT_EQ(urlOpener.opened,
              (QStringList{"https://console.deepgram.com/signup", "https://openrouter.ai/settings/keys"}));
}

TEST_F(SettingsViewTest, TheGeneralPageShowsTheCountTheSceneTheSwitchesAndTheLanguage)
{
    for (int i = 0; i < 37; ++i)
        appState.incrementInputCount();
    ASSERT_NE(open(), nullptr);
    QQuickItem* general = show("General", "generalSettingsContent");
    ASSERT_NE(general, nullptr);

    EXPECT_EQ(textOf(QStringLiteral("countText")), "37");
    const QQuickItem* track = harness.item(QStringLiteral("progressTrack"));
    const QQuickItem* fill = harness.item(QStringLiteral("progressFill"));
    EXPECT_NEAR(fill->width(), track->width() * 0.37, 0.01);
    // The two top cards share the row equally, 12 apart.
    const QRectF stats = sceneRect(harness.item(QStringLiteral("todayStatsCard")));
    const QRectF scene = sceneRect(harness.item(QStringLiteral("currentSceneCard")));
    EXPECT_NEAR(stats.width(), scene.width(), 1);
    EXPECT_NEAR(scene.left() - stats.right(), 12, 1);
    EXPECT_EQ(stats.left(), 221);
    EXPECT_EQ(scene.right(), 680);
    // A card's title row: the symbol and the title 8 apart, 20 in from the card's edges.
    const QQuickItem* behavior = harness.item(QStringLiteral("behaviorCard"));
    const QRectF header = sceneRect(harness.item(QStringLiteral("cardHeader"), behavior));
    const QRectF icon = sceneRect(harness.item(QStringLiteral("cardIcon"), behavior));
    const QRectF title = sceneRect(harness.item(QStringLiteral("cardTitle"), behavior));
    EXPECT_EQ(header.topLeft() - sceneRect(behavior).topLeft(), QPointF(20, 20));
    EXPECT_EQ(sceneRect(behavior).right() - header.right(), 20);
    EXPECT_EQ(icon.left(), header.left());
    EXPECT_EQ(title.left() - icon.right(), 8);
    // The content starts 12 below the title row.
    const QQuickItem* firstRow = harness.item(QStringLiteral("playSoundsRow"));
    EXPECT_EQ(sceneRect(firstRow).top() - header.bottom(), 12);
    EXPECT_EQ(textOf(QStringLiteral("cardTitle"), behavior), "Behavior");
    EXPECT_EQ(colourOf(QStringLiteral("cardTitle"), behavior), rgba(SettingsAppearance::textPrimary()));
    EXPECT_EQ(textOf(QStringLiteral("currentSceneName")), appState.currentScene().name);
    EXPECT_EQ(textOf(QStringLiteral("languageCaption")),
              "Select the primary language for speech recognition. Use 'Multi' for mixed Chinese/English speech.");
    EXPECT_EQ(textOf(QStringLiteral("pickerLabel"), harness.item(QStringLiteral("languagePicker"))), "English");

    // A switch flipped by the user is saved at once.
    QQuickItem* sounds = harness.item(QStringLiteral("toggleRowSwitch"), harness.item(QStringLiteral("playSoundsRow")));
    harness.click(sounds);
    EXPECT_FALSE(appState.settings().playSounds);
    EXPECT_FALSE(AppSettings::load(defaults).playSounds);
    EXPECT_FALSE(sounds->property("checked").toBool());

    // The language menu, then a pick.
    QQuickItem* picker = harness.item(QStringLiteral("languagePicker"));
    harness.click(picker);
    ASSERT_TRUE(harness.waitFor([&] { return harness.window()->contentItem()->childItems().size() > 1; }));
    harness.wait(100);
    QList<QQuickItem*> options;
    ASSERT_TRUE(harness.waitFor([&] {
        options.clear();
        for (QQuickItem* child : harness.window()->contentItem()->childItems())
            options += harness.findAll(QStringLiteral("pickerOption"), child);
        return options.size() == 5;
    }));
    harness.hover(options[2]);
    harness.wait(100);
    harness.screenshot(QStringLiteral("SettingsView"), QStringLiteral("general-language-menu"));
    harness.click(options[2]);
    ASSERT_TRUE(harness.waitFor([&] { return appState.settings().sttLanguage == "multi"; }));
    EXPECT_EQ(AppSettings::load(defaults).sttLanguage, "multi");
    EXPECT_EQ(textOf(QStringLiteral("pickerLabel"), picker), "Multi (Mixed)");

    // A dictation finished and a scene chosen elsewhere show at once.
    appState.incrementInputCount();
    appState.setCurrentScene(appState.scenes().at(2));
    EXPECT_EQ(textOf(QStringLiteral("countText")), "38");
    EXPECT_EQ(textOf(QStringLiteral("currentSceneName")), appState.scenes().at(2).name);
    EXPECT_EQ(textOf(QStringLiteral("currentSceneActive")), "Active");
}

TEST_F(SettingsViewTest, AStoredLanguageThatNoOptionNamesShowsEmptyAndTheModelInUseShowsByItsId)
{
    AppSettings settings;
    settings.sttLanguage = QStringLiteral("de");
    settings.save(defaults);
    appState.setSettings(settings);
    const int writes = defaults.writes;
    ASSERT_NE(open(), nullptr);
    show("General", "generalSettingsContent");
    EXPECT_EQ(textOf(QStringLiteral("pickerLabel"), harness.item(QStringLiteral("languagePicker"))), "");
    show("API", "apiSettingsContent");
    QQuickItem* llm = harness.item(QStringLiteral("llmModelRow"));
    EXPECT_EQ(textOf(QStringLiteral("pickerLabel"), llm), "openai/gpt-5.1");
    EXPECT_EQ(textOf(QStringLiteral("statusModelName"), harness.item(QStringLiteral("openRouterStatusCard"))),
              "gpt-5.1");
    EXPECT_EQ(textOf(QStringLiteral("statusModelName"), harness.item(QStringLiteral("deepgramStatusCard"))), "Nova-2");
    scrollToEnd();
    harness.screenshot(QStringLiteral("SettingsView"), QStringLiteral("api-unknown-model"));
    harness.click(harness.item(QStringLiteral("modelPicker"), llm));
    const auto options = [&] {
        return harness.findAll(QStringLiteral("pickerOption"), harness.window()->contentItem());
    };
    ASSERT_TRUE(harness.waitFor([&] { return options().size() == 7; }));
    EXPECT_EQ(options().last()->property("label").toString(), "openai/gpt-5.1");
    harness.wait(200);
    harness.screenshot(QStringLiteral("SettingsView"), QStringLiteral("api-model-in-use-menu"));
    harness.pressKey(Qt::Key_Escape);
    EXPECT_EQ(defaults.writes, writes) << "nothing is rewritten for showing it";
}

TEST_F(SettingsViewTest, AHotkeyPresetIsSavedAndHeardByTheRunningMonitor)
{
    hotkeyManager.startListening();
    ASSERT_NE(open(), nullptr);
    QQuickItem* page = show("Hotkey", "hotkeySettingsContent");
    ASSERT_NE(page, nullptr);
    // Keys named as this desktop names them: the Fn preset listens to Right Control.
    EXPECT_EQ(textOf(QStringLiteral("hotkeyDisplay")), "Right Ctrl");
    const QList<QQuickItem*> presets = harness.findAll(QStringLiteral("presetButton"));
    ASSERT_EQ(presets.size(), 4);
    const QStringList labels = {"Right Ctrl", "Alt Space", "Ctrl Space", "Super Space"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(textOf(QStringLiteral("presetLabel"), presets[i]), labels[i]);
    const QRectF card = sceneRect(harness.item(QStringLiteral("recordingHotkeyCard")));
    for (const QQuickItem* preset : presets)
        EXPECT_TRUE(card.contains(sceneRect(preset))) << textOf(QStringLiteral("presetLabel"), preset).toStdString();
    EXPECT_EQ(colourOf(QStringLiteral("presetBackground"), presets[0]), rgba(DesignColors::primary()));
    EXPECT_EQ(harness.findAll(QStringLiteral("sceneShortcutRow")).size(), 5);
    EXPECT_EQ(harness.findAll(QStringLiteral("howToUseText")).size(), 3);

    harness.click(presets[3]);
    EXPECT_EQ(hotkeyManager.keyCode(), KeyEvent::spaceKeyCode);
    EXPECT_EQ(hotkeyManager.modifiers(), KeyEvent::commandFlag);
    EXPECT_EQ(AppSettings::load(defaults).hotkeyModifiers, KeyEvent::commandFlag);
    EXPECT_EQ(textOf(QStringLiteral("hotkeyDisplay")), "Super Space");
    EXPECT_EQ(textOf(QStringLiteral("sceneShortcutLabel"), harness.findAll(QStringLiteral("sceneShortcutRow"))[0]),
              "Super 1");
    EXPECT_EQ(colourOf(QStringLiteral("presetBackground"), presets[3]), rgba(DesignColors::primary()));
    EXPECT_EQ(colourOf(QStringLiteral("presetLabel"), presets[3]), qRgb(255, 255, 255));
    EXPECT_EQ(colourOf(QStringLiteral("presetBackground"), presets[0]),
              rgba(DesignColors::withOpacity(SettingsAppearance::gray(), 0.1)));
    harness.hover(presets[1]);
    ASSERT_TRUE(harness.waitFor([&] {
        return colourOf(QStringLiteral("presetBackground"), presets[1]) ==
               rgba(DesignColors::withOpacity(SettingsAppearance::gray(), 0.2));
    }));
    harness.screenshot(QStringLiteral("SettingsView"), QStringLiteral("hotkey-command-space"));
}

// On a dark desktop the window keeps its light look: black texts on the white sidebar and cards.
TEST_F(SettingsViewTest, OnADarkDesktopTheWindowStaysLight)
{
    QGuiApplication::setPalette(darkDesktopPalette());
    ASSERT_NE(open(), nullptr);
    show("General", "generalSettingsContent");
    harness.wait(350);
    harness.screenshot(QStringLiteral("SettingsView"), QStringLiteral("dark-desktop-general"));
    EXPECT_EQ(colourOf(QStringLiteral("sidebarHeaderTitle")), qRgb(0, 0, 0));
    EXPECT_EQ(colourOf(QStringLiteral("cardTitle"), harness.item(QStringLiteral("behaviorCard"))), qRgb(0, 0, 0));
    EXPECT_EQ(colourOf(QStringLiteral("toggleRowTitle")), qRgb(0, 0, 0));
    const QImage image = harness.grab();
    EXPECT_EQ(image.pixelColor(QPoint(210, 490)), SettingsAppearance::backgroundPrimary());
    const QRectF card = sceneRect(harness.item(QStringLiteral("behaviorCard")));
    EXPECT_EQ(image.pixelColor((card.topLeft() + QPointF(card.width() / 2, 8)).toPoint()), QColor(Qt::white));

    show("API", "apiSettingsContent");
    QQuickItem* field = harness.item(QStringLiteral("keyField"), harness.item(QStringLiteral("openRouterKeyCard")));
    harness.click(field);
    harness.typeText(QStringLiteral("sk-or-dark"));
    harness.click(harness.item(QStringLiteral("showKeyButton"), harness.item(QStringLiteral("openRouterKeyCard"))));
    EXPECT_EQ(field->property("color").value<QColor>(), QColor(Qt::black));
    harness.wait(350);
    harness.screenshot(QStringLiteral("SettingsView"), QStringLiteral("dark-desktop-api"));
    show("Hotkey", "hotkeySettingsContent");
    harness.wait(350);
    harness.screenshot(QStringLiteral("SettingsView"), QStringLiteral("dark-desktop-hotkey"));
    EXPECT_EQ(colourOf(QStringLiteral("hotkeyDisplay")), qRgb(0, 0, 0));
}

// The card of every settings page, as a later page would use it: here two cards in a column.
class BentoCardViewTest : public ViewTest {};

TEST_F(BentoCardViewTest, StacksItsContentUnderTheTitleAndLiftsOnlyTheCardUnderThePointer)
{
    QQuickItem* root = harness.loadInline(R"(
        import QtQuick
        import QtQuick.Layouts
        import Sondrel

        Rectangle {
            width: 400
            height: 300
            color: SettingsAppearance.backgroundPrimary

            ColumnLayout {
                x: 20
                y: 20
                width: 360
                spacing: DesignSystem.Dimensions.cardSpacing

                BentoCardView {
                    objectName: "full"
                    Layout.fillWidth: true
                    title: "Behavior"
                    icon: "gearshape.fill"
                    iconColor: SettingsAppearance.textSecondary

                    Text { objectName: "first"; text: "First"; textFormat: Text.PlainText }
                    Text { objectName: "second"; text: "Second"; textFormat: Text.PlainText }
                }
                BentoCardView {
                    objectName: "empty"
                    Layout.fillWidth: true
                    title: "Empty"
                    icon: "sparkles"
                }
            }
        })");
    ASSERT_NE(root, nullptr);
    harness.moveMouse(QPointF(5, 295));
    const auto rect = [](const QQuickItem* item) {
        return item->mapRectToScene(QRectF(QPointF(), item->size()));
    };
    QQuickItem* full = harness.item(QStringLiteral("full"));
    QQuickItem* empty = harness.item(QStringLiteral("empty"));
    const QRectF header = rect(harness.item(QStringLiteral("cardHeader"), full));
    const QRectF first = rect(harness.item(QStringLiteral("first")));
    const QRectF second = rect(harness.item(QStringLiteral("second")));
    EXPECT_EQ(header.topLeft(), QPointF(40, 40));
    EXPECT_EQ(header.width(), 320) << "the title row spans the card";
    EXPECT_EQ(first.top() - header.bottom(), 12);
    EXPECT_EQ(second.top() - first.bottom(), 12);
    EXPECT_EQ(first.left(), 40) << "leading-aligned";
    EXPECT_EQ(second.left(), 40);
    EXPECT_EQ(rect(full).bottom() - second.bottom(), 20);
    EXPECT_EQ(harness.item(QStringLiteral("cardIcon"), full)->property("color").value<QColor>().rgba(),
              SettingsAppearance::textSecondary().rgba());
    // A card without content is its title row and the padding.
    EXPECT_EQ(empty->height(), rect(harness.item(QStringLiteral("cardHeader"), empty)).height() + 40);
    EXPECT_EQ(harness.grab().pixelColor(rect(empty).center().toPoint() + QPoint(100, 0)), QColor(Qt::white));

    harness.hover(empty);
    ASSERT_TRUE(harness.waitFor([&] { return empty->scale() == 1.01; }));
    EXPECT_EQ(full->scale(), 1);
    EXPECT_EQ(rect(harness.item(QStringLiteral("cardHeader"), full)), header) << "the neighbour does not move";
    harness.screenshot(QStringLiteral("BentoCardView"), QStringLiteral("hovered"));
    harness.moveMouse(QPointF(5, 295));
    ASSERT_TRUE(harness.waitFor([&] { return empty->scale() == 1; }));
}

} // namespace
