/*
 * Tests the settings window's Scenes page end to end over the shared AppState. The fixture adds a
 * fixed set of running and installed desktop applications, then drives the page with clicks,
 * hovers, scrolls and keys through the harness. Its helpers search both the view and the window's
 * overlay, where the add sheet, the app picker, menus and alerts appear, and read the texts and
 * colours of named items. all() keeps only visible items, so hidden delegates are not counted.
 * Each test checks the view and also the resulting appState or the page's own model.
 */
#include "QtPrinters.h"
#include "SettingsPageActions.h"
#include "SettingsWindowTest.h"
#include "ui/design/DesignColors.h"
#include "ui/scenes/ScenesSettingsContentModel.h"
#include "ui/settings/SettingsAppearance.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The settings window on its Scenes page, with its real models over the shared state, and the
// desktop's applications from the test.
class ScenesSettingsViewTest : public SettingsWindowTest {
protected:
    // The base SetUp runs first, so the harness, workspace and state exist before this fixture
    // fills in the applications.
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        iconPath = icons.filePath(QStringLiteral("editor.png"));
        // The orange icon file is written into the temporary directory, which is removed along
        // with the fixture; the test stops here if writing fails.
        ASSERT_TRUE(settingspage::writeIcon(iconPath, QColor(0xff, 0x8c, 0x00)));
        // The four running applications cover a real icon file, no icon at all, an icon name that
        // does not resolve, and no name. Only the editor is also installed, with the same icon.
        workspace.running = {
            {.id = "org.example.TextEditor", .name = "Text Editor", .icon = iconPath},
            {.id = "kitty", .name = "kitty", .icon = std::nullopt},
            {.id = "firefox-esr", .name = "Firefox ESR", .icon = "no-such-icon"},
            {.id = "XTerm", .name = std::nullopt, .icon = std::nullopt},
        };
        workspace.installed.insert("org.example.TextEditor", {.name = "Text Editor", .icon = iconPath});
    }

    // Opens the window and its Scenes page; the pointer rests on the sidebar's empty part.
    QQuickItem* openScenes()
    {
        // Returns null if the window fails to open or the page never reaches full opacity, so
        // every caller asserts on the result. The page is looked up again on each poll because it
        // may not exist until the sidebar click has taken effect.
        if (!open())
            return nullptr;
        harness.click(harness.item(QStringLiteral("sidebarButtonScenes")));
        QQuickItem* page = nullptr;
        const bool shown = harness.waitFor([&] {
            page = harness.find(QStringLiteral("scenesSettingsContent"));
            return page && page->opacity() == 1;
        });
        rest();
        return shown ? page : nullptr;
    }

    void rest()
    {
        SettingsWindowTest::rest();
        harness.wait(250);
    }

    ScenesSettingsContentModel* pageModel() const
    {
        const QQuickItem* page = harness.find(QStringLiteral("scenesSettingsContent"));
        // Null when the page is not found. The model is read from the page's own model property,
        // so tests inspect the same instance the view uses.
        return page ? page->property("model").value<ScenesSettingsContentModel*>() : nullptr;
    }

    // Popups live above the view, in the window's overlay.
    QQuickItem* everywhere() const { return settingspage::everywhere(harness); }
    QQuickItem* anywhere(const QString& name) const { return harness.item(name, everywhere()); }
    QList<QQuickItem*> all(const QString& name) const
    {
        QList<QQuickItem*> visible;
        // Hidden items are dropped, so delegates or popups that exist but are not on screen do not
        // inflate the counts the tests assert.
        for (QQuickItem* item : harness.findAll(name, everywhere()))
            if (item->isVisible())
                visible.append(item);
        return visible;
    }
    bool shown(const QString& name) const { return settingspage::isShown(harness, name); }
    void clickOnPage(const QQuickItem* item, Qt::MouseButton button = Qt::LeftButton)
    {
        settingspage::clickOnPage(harness, item, button);
    }
    void scrollToEnd() { settingspage::scrollTo(harness, 1e6); }

    QString textOf(const QString& name, const QQuickItem* within = nullptr) const
    {
        // Both lookups search the whole window, overlay included, unless an item to search within
        // is given. A missing item gives an empty string or a colour of 0, which fails the
        // comparison instead of dereferencing null.
        const QQuickItem* found = harness.item(name, within ? within : everywhere());
        return found ? found->property("text").toString() : QString();
    }
    QRgb colourOf(const QString& name, const QQuickItem* within = nullptr) const
    {
        const QQuickItem* found = harness.item(name, within ? within : everywhere());
        return found ? found->property("color").value<QColor>().rgba() : 0;
    }
    // The rgba value of a colour at the given opacity, used to compare translucent fills with the
    // values read from items.
    static QRgb tint(const QColor& colour, double opacity) { return DesignColors::withOpacity(colour, opacity).rgba(); }

    QTemporaryDir icons;
    QString iconPath;
};

} // namespace

TEST_F(ScenesSettingsViewTest, ShowsEverySceneAsATileAndTheCurrentScenesDetails)
{
    const QQuickItem* page = openScenes();
    ASSERT_NE(page, nullptr);
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("page"));

    EXPECT_EQ(textOf(QStringLiteral("cardTitle"), harness.item(QStringLiteral("availableScenesCard"))),
              "Available Scenes");
    const QList<QQuickItem*> tiles = all(QStringLiteral("sceneCard"));
    ASSERT_EQ(tiles.size(), 6);
    const QQuickItem* addTile = harness.item(QStringLiteral("addSceneTile"));
    // Three equal columns 8 apart across the card's 419-wide content; tiles 80 high, rows 12 apart.
    const QRectF first = sceneRect(tiles[0]);
    // With 419 of content and two gaps of 8, each column is (419 − 16) / 3 ≈ 134.33 wide. The
    // first column starts at 221 + 20 = 241, and the third ends at 241 + 419 = 660.
    EXPECT_NEAR(first.width(), (419.0 - 16) / 3, 0.01);
    EXPECT_EQ(first.height(), 80);
    EXPECT_EQ(first.left(), 221 + 20);
    EXPECT_NEAR(sceneRect(tiles[1]).left(), first.right() + 8, 0.01);
    EXPECT_NEAR(sceneRect(tiles[2]).right(), 221 + 20 + 419, 0.01);
    // Six tiles fill two rows, so the add tile starts the third row at the left.
    EXPECT_EQ(sceneRect(tiles[3]).top(), first.bottom() + 12);
    EXPECT_EQ(sceneRect(addTile).top(), sceneRect(tiles[3]).bottom() + 12);
    EXPECT_EQ(sceneRect(addTile).left(), first.left());
    EXPECT_EQ(textOf(QStringLiteral("addSceneTitle"), addTile), "Add Scene");

    // The current scene is selected: primary fill and border, white symbol and name; the others gray.
    const QStringList names{"Raw", "Daily Chat", "Email", "Comment", "Notes", "Social"};
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        // Raw, the first scene, is the current scene in the fixture's state, so only tile 0 is
        // drawn as selected.
        const bool selected = i == 0;
        EXPECT_EQ(textOf(QStringLiteral("sceneCardName"), tiles[i]), names[i]);
        EXPECT_EQ(colourOf(QStringLiteral("sceneCardBackground"), tiles[i]),
                  selected ? rgba(DesignColors::primary()) : tint(SettingsAppearance::gray(), 0.1));
        EXPECT_EQ(colourOf(QStringLiteral("sceneCardName"), tiles[i]),
                  selected ? qRgb(255, 255, 255) : rgba(SettingsAppearance::textPrimary()));
        EXPECT_EQ(colourOf(QStringLiteral("symbolGlyph"), tiles[i]),
                  selected ? qRgb(255, 255, 255) : rgba(DesignColors::primary()));
    }

    EXPECT_EQ(textOf(QStringLiteral("sceneDetailsName")), "Raw");
    EXPECT_TRUE(harness.item(QStringLiteral("builtInBadge"))->isVisible());
    EXPECT_FALSE(harness.item(QStringLiteral("deleteSceneButton"))->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("promptText")), "No prompt (raw transcription)");
    EXPECT_EQ(textOf(QStringLiteral("activeButtonTitle")), "Active Scene");
    EXPECT_EQ(colourOf(QStringLiteral("activeButtonTitle")), rgba(DesignColors::success()));
    // The button is disabled while the scene being shown is already the active one, and it turns
    // enabled with "Set as Active" for any other scene.
    EXPECT_FALSE(harness.item(QStringLiteral("activeSceneButton"))->isEnabled());
    // The button sits at the trailing edge, above the details card.
    EXPECT_EQ(sceneRect(harness.item(QStringLiteral("activeSceneButton"))).right(), 680);
    EXPECT_LT(sceneRect(harness.item(QStringLiteral("activeSceneButton"))).bottom(),
              sceneRect(harness.item(QStringLiteral("sceneDetailsCard"))).top());
    EXPECT_TRUE(harness.item(QStringLiteral("noAppsRow"))->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("noAppsText")), "No apps associated");
    EXPECT_FALSE(harness.item(QStringLiteral("sceneDetailsPlaceholder"))->isVisible());

    // Hovering a tile grows it, its colours stay.
    harness.hover(tiles[2]);
    // A hovered tile grows to 1.05 through an animation, so the scale is polled. rest() moves the
    // pointer away, and the tile returns to 1.
    EXPECT_TRUE(harness.waitFor([&] { return tiles[2]->scale() == 1.05; }));
    EXPECT_EQ(colourOf(QStringLiteral("sceneCardBackground"), tiles[2]), tint(SettingsAppearance::gray(), 0.1));
    rest();
    EXPECT_TRUE(harness.waitFor([&] { return tiles[2]->scale() == 1; }));

    // A click selects another scene, and its details and applications follow.
    clickOnPage(tiles[1]);
    EXPECT_EQ(colourOf(QStringLiteral("sceneCardBackground"), tiles[1]), rgba(DesignColors::primary()));
    EXPECT_EQ(colourOf(QStringLiteral("sceneCardBackground"), tiles[0]), tint(SettingsAppearance::gray(), 0.1));
    EXPECT_EQ(textOf(QStringLiteral("sceneDetailsName")), "Daily Chat");
    // prompt is optional; Daily Chat's is set, so dereferencing it gives the text the view must
    // show.
    EXPECT_EQ(textOf(QStringLiteral("promptText")), *appState.scenes().at(1).prompt);
    EXPECT_EQ(textOf(QStringLiteral("activeButtonTitle")), "Set as Active");
    EXPECT_EQ(colourOf(QStringLiteral("activeButtonTitle")), rgba(DesignColors::primary()));
    const QList<QQuickItem*> tags = all(QStringLiteral("associatedAppTag"));
    // Nine tags for Daily Chat: several ids have the same meaningful part, so Slack and Zoom each
    // appear twice.
    ASSERT_EQ(tags.size(), 9);
    QStringList tagNames;
    for (const QQuickItem* tag : tags)
        tagNames.append(textOf(QStringLiteral("tagName"), tag));
    // None of them is installed here: each is named by the meaningful part of its id.
    EXPECT_EQ(tagNames, (QStringList{"Telegram", "Signal-desktop", "Signal", "Element-desktop", "Riot", "Slack",
                                     "Slack", "Zoom", "Zoom"}));
    // The tags flow left to right, 8 apart, on one line while they fit (once the flow has laid them out).
    EXPECT_TRUE(harness.waitFor([&] { return sceneRect(tags[1]).left() == sceneRect(tags[0]).right() + 8; }))
        << sceneRect(tags[1]).left() << " after " << sceneRect(tags[0]).right();
    EXPECT_EQ(sceneRect(tags[1]).top(), sceneRect(tags[0]).top());
    EXPECT_TRUE(harness.item(QStringLiteral("tagSymbol"), tags[0])->isVisible());
    scrollToEnd();
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("daily-chat-end"));

    // The click makes the shown scene current in appState, after which the button reads Active
    // Scene again.
    clickOnPage(harness.item(QStringLiteral("activeSceneButton")));
    EXPECT_EQ(appState.currentScene().name, "Daily Chat");
    EXPECT_EQ(textOf(QStringLiteral("activeButtonTitle")), "Active Scene");
}

TEST_F(ScenesSettingsViewTest, TheAddSheetCreatesASceneAndEscapeCancelsIt)
{
    ASSERT_NE(openScenes(), nullptr);
    clickOnPage(harness.item(QStringLiteral("addSceneTile")));
    ASSERT_TRUE(harness.waitFor([&] { return shown(QStringLiteral("addSceneSheet")); }));
    harness.wait(100);
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("add-sheet"));

    // The sheet is 400 × 500, placed at x 150 and at the window's top.
    EXPECT_EQ(sceneRect(anywhere(QStringLiteral("addSceneSheet"))), QRectF(150, 0, 400, 500));
    EXPECT_EQ(textOf(QStringLiteral("sheetTitle")), "New Scene");
    QStringList labels;
    for (const QQuickItem* label : all(QStringLiteral("fieldLabel")))
        labels.append(label->property("text").toString());
    EXPECT_EQ(labels, (QStringList{"Scene Name", "Icon", "Prompt (optional)"}));
    EXPECT_EQ(textOf(QStringLiteral("placeholder"), anywhere(QStringLiteral("sceneNameField"))), "Enter scene name");
    EXPECT_EQ(textOf(QStringLiteral("promptHelp")), "Leave empty for raw transcription without LLM processing");
    EXPECT_GE(anywhere(QStringLiteral("scenePromptEditor"))->height(), 120);
    EXPECT_EQ(textOf(QStringLiteral("sheetButtonText"), anywhere(QStringLiteral("sheetCancelButton"))), "Cancel");
    const QQuickItem* create = anywhere(QStringLiteral("sheetSaveButton"));
    EXPECT_EQ(textOf(QStringLiteral("sheetButtonText"), create), "Create Scene");
    // Create stays disabled and gray while the name is empty, and star.fill is the icon selected
    // by default.
    EXPECT_FALSE(create->isEnabled());
    EXPECT_EQ(colourOf(QStringLiteral("sheetButtonBackground"), create), rgba(SettingsAppearance::gray()));
    EXPECT_EQ(colourOf(QStringLiteral("iconButtonBackground"), anywhere(QStringLiteral("iconButton_star.fill"))),
              rgba(DesignColors::primary()));
    EXPECT_EQ(colourOf(QStringLiteral("iconButtonBackground"), anywhere(QStringLiteral("iconButton_bolt.fill"))),
              tint(SettingsAppearance::gray(), 0.1));
    // Ten icons in two rows of five.
    const QQuickItem* star = anywhere(QStringLiteral("iconButton_star.fill"));
    const QQuickItem* bolt = anywhere(QStringLiteral("iconButton_bolt.fill"));
    const QQuickItem* folder = anywhere(QStringLiteral("iconButton_folder.fill"));
    EXPECT_EQ(sceneRect(star).size(), QSizeF(44, 44));
    EXPECT_EQ(sceneRect(bolt).top(), sceneRect(star).top());
    EXPECT_EQ(sceneRect(folder).top(), sceneRect(star).bottom() + 8);
    EXPECT_NEAR(sceneRect(folder).center().x(), sceneRect(bolt).center().x(), 0.5);

    // One blank is a name.
    harness.typeText(QStringLiteral(" "));
    // The name is kept as typed, without trimming: the scene created below is named " Meeting",
    // leading space included.
    EXPECT_TRUE(create->isEnabled());
    EXPECT_EQ(colourOf(QStringLiteral("sheetButtonBackground"), create), rgba(DesignColors::primary()));
    harness.typeText(QStringLiteral("Meeting"));
    // Typing reached the name field with no click first; the prompt editor needs a click before
    // its text can be typed.
    harness.click(anywhere(QStringLiteral("iconButton_lightbulb.fill")));
    harness.click(anywhere(QStringLiteral("scenePromptEditor")));
    harness.typeText(QStringLiteral("Summarise"));
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("add-sheet-filled"));
    harness.click(create);
    ASSERT_TRUE(harness.waitFor([&] { return !shown(QStringLiteral("addSceneSheet")); }));

    // The new scene is appended last. Creating it selects it on the page but leaves the current
    // scene, Raw, unchanged.
    const Scene made = appState.scenes().constLast();
    EXPECT_EQ(made.name, " Meeting");
    EXPECT_EQ(made.prompt, "Summarise");
    EXPECT_EQ(made.icon, "lightbulb.fill");
    EXPECT_EQ(appState.currentScene().name, "Raw");
    const QList<QQuickItem*> tiles = all(QStringLiteral("sceneCard"));
    ASSERT_EQ(tiles.size(), 7);
    // The seventh tile starts the third row, the add tile beside it; it is the one selected.
    EXPECT_TRUE(harness.waitFor([&] { return sceneRect(tiles[6]).top() == sceneRect(tiles[3]).bottom() + 12; }));
    EXPECT_EQ(sceneRect(tiles[6]).left(), sceneRect(tiles[0]).left());
    EXPECT_EQ(sceneRect(harness.item(QStringLiteral("addSceneTile"))).left(), sceneRect(tiles[1]).left());
    EXPECT_EQ(colourOf(QStringLiteral("sceneCardBackground"), tiles[6]), rgba(DesignColors::primary()));
    EXPECT_EQ(textOf(QStringLiteral("sceneDetailsName")), " Meeting");
    EXPECT_TRUE(harness.item(QStringLiteral("deleteSceneButton"))->isVisible());
    EXPECT_FALSE(harness.item(QStringLiteral("builtInBadge"))->isVisible());
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("created"));

    // Opened again it starts afresh; Escape and the close button both cancel.
    for (const bool byEscape : {true, false}) {
        // Each pass types a draft and cancels it one way. Neither way adds a scene, and the model
        // clears both its sheet flag and the draft name.
        clickOnPage(harness.item(QStringLiteral("addSceneTile")));
        ASSERT_TRUE(harness.waitFor([&] { return shown(QStringLiteral("addSceneSheet")); }));
        // On reopening, the fields are empty and star.fill is selected again, so neither the
        // cancelled draft nor the earlier Meeting input carries over.
        EXPECT_EQ(textOf(QStringLiteral("sceneNameField")), "");
        EXPECT_EQ(textOf(QStringLiteral("scenePromptEditor")), "");
        EXPECT_EQ(colourOf(QStringLiteral("iconButtonBackground"), anywhere(QStringLiteral("iconButton_star.fill"))),
                  rgba(DesignColors::primary()));
        harness.typeText(QStringLiteral("Draft"));
        if (byEscape)
            harness.pressKey(Qt::Key_Escape);
        else
            harness.click(anywhere(QStringLiteral("sheetCloseButton")));
        ASSERT_TRUE(harness.waitFor([&] { return !shown(QStringLiteral("addSceneSheet")); }));
        EXPECT_EQ(appState.scenes().size(), 7);
        EXPECT_FALSE(pageModel()->showingAddScene());
        EXPECT_EQ(pageModel()->newSceneName(), "");
    }

    // The window going away cancels the sheet too.
    clickOnPage(harness.item(QStringLiteral("addSceneTile")));
    ASSERT_TRUE(harness.waitFor([&] { return shown(QStringLiteral("addSceneSheet")); }));
    harness.typeText(QStringLiteral("Draft"));
    // Hiding the window, with no key or click, also resets the model's sheet state and leaves the
    // seven scenes untouched.
    harness.window()->hide();
    EXPECT_TRUE(harness.waitFor([&] { return !pageModel()->showingAddScene(); }));
    EXPECT_EQ(pageModel()->newSceneName(), "");
    EXPECT_EQ(appState.scenes().size(), 7);
}

TEST_F(ScenesSettingsViewTest, AddAppListsTheRunningApplicationsAndTheTagsCanBeRemoved)
{
    // Two applications that are not installed, shown with the generic symbol.
    appState.modifyScenes([](QList<Scene>& scenes) {
        scenes[2].associatedApps = {"org.example.Letters", "org.example.Post"};
    });
    ASSERT_NE(openScenes(), nullptr);
    // Tile 2 is selected and the page scrolled to its end, where the add-app button sits.
    clickOnPage(all(QStringLiteral("sceneCard")).at(2));
    scrollToEnd();
    clickOnPage(harness.item(QStringLiteral("addAppButton")));
    ASSERT_TRUE(harness.waitFor([&] { return shown(QStringLiteral("pickerTitle")); }));
    harness.wait(100);
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("app-picker"));

    EXPECT_EQ(sceneRect(anywhere(QStringLiteral("appPickerView"))).size(), QSizeF(300, 400));
    // The popover stands out from the white card beneath it: a shadow rims its edges, also where the
    // renderer draws no shader effects.
    {
        // The grab is in device pixels, so each scene point is scaled by devicePixelRatio before
        // sampling. shade is 255 minus the pixel's gray level, so pure white gives 0.
        const QImage picture = harness.grab();
        const QRectF popover = sceneRect(anywhere(QStringLiteral("appPickerSurface")));
        const auto shade = [&](QPointF point) {
            return 255 - qGray(picture.pixel((point * picture.devicePixelRatio()).toPoint()));
        };
        EXPECT_EQ(shade({popover.left() - 12, popover.center().y()}), 0) << "the card beside is white";
        EXPECT_EQ(shade({popover.right() + 20, popover.bottom() + 2}), 0) << "the card below is white";
        // One point just left of the popover and one just below it must be at least 10 darker than
        // white, while points 12 to the side and beyond the corner stay white.
        EXPECT_GE(shade({popover.left() - 2, popover.center().y()}), 10);
        EXPECT_GE(shade({popover.center().x(), popover.bottom() + 2}), 10);
    }
    EXPECT_EQ(textOf(QStringLiteral("pickerTitle")), "Select App");
    QList<QQuickItem*> rows = all(QStringLiteral("appPickerRow"));
    QStringList names;
    for (const QQuickItem* row : rows)
        names.append(textOf(QStringLiteral("rowName"), row) + "|" + textOf(QStringLiteral("rowBundleId"), row));
    // The rows appear by name with lowercase kitty last. XTerm has no name, so its id is shown as
    // its name too.
    EXPECT_EQ(names, (QStringList{"Firefox ESR|firefox-esr", "Text Editor|org.example.TextEditor", "XTerm|XTerm",
                                  "kitty|kitty"}));
    // Only the editor's row finds its icon file; Firefox ESR's icon name does not resolve, so its
    // row falls back to the symbol.
    EXPECT_TRUE(harness.item(QStringLiteral("rowIcon"), rows[1])->isVisible());
    EXPECT_FALSE(harness.item(QStringLiteral("rowSymbol"), rows[1])->isVisible());
    EXPECT_TRUE(harness.item(QStringLiteral("rowSymbol"), rows[0])->isVisible());
    harness.hover(rows[1]);
    // The plus fades in on the hovered row only, and it is polled because it animates.
    EXPECT_TRUE(harness.waitFor([&] { return harness.item(QStringLiteral("rowPlus"), rows[1])->opacity() == 1; }));
    EXPECT_EQ(colourOf(QStringLiteral("rowBackground"), rows[1]), tint(SettingsAppearance::gray(), 0.1));
    EXPECT_EQ(harness.item(QStringLiteral("rowPlus"), rows[0])->opacity(), 0);
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("app-picker-hovered"));

    // The search has the keys; capitals find names and ids in any case.
    harness.typeText(QStringLiteral("EDIT"));
    // EDIT matches only the editor, by its name or its id. Adding zz then matches nothing and
    // shows the empty state.
    EXPECT_TRUE(harness.waitFor([&] { return all(QStringLiteral("appPickerRow")).size() == 1; }));
    harness.typeText(QStringLiteral("zz"));
    EXPECT_TRUE(harness.waitFor([&] { return all(QStringLiteral("appPickerRow")).isEmpty(); }));
    EXPECT_TRUE(all(QStringLiteral("pickerEmpty")).size() == 1);
    EXPECT_EQ(textOf(QStringLiteral("pickerEmptyText")), "No apps available");
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("app-picker-empty"));
    // Two backspaces bring the query back to EDIT and its single row.
    harness.pressKey(Qt::Key_Backspace);
    harness.pressKey(Qt::Key_Backspace);
    rows = all(QStringLiteral("appPickerRow"));
    ASSERT_EQ(rows.size(), 1);
    harness.click(rows[0]);
    ASSERT_TRUE(harness.waitFor([&] { return !shown(QStringLiteral("pickerTitle")); }));
    // The click appends the id to the end of scene 2's list and closes the picker.
    EXPECT_EQ(appState.scenes().at(2).associatedApps.constLast(), "org.example.TextEditor");

    const QList<QQuickItem*> tags = all(QStringLiteral("associatedAppTag"));
    // The two ids that are not installed, plus the editor, make three tags.
    ASSERT_EQ(tags.size(), 3);
    EXPECT_EQ(textOf(QStringLiteral("tagName"), tags[2]), "Text Editor");
    EXPECT_TRUE(harness.item(QStringLiteral("tagIcon"), tags[2])->isVisible());
    const QQuickItem* tagIcon = harness.item(QStringLiteral("tagIcon"), tags[2]);
    // The icon is polled until it has been laid out at 16 × 16.
    EXPECT_TRUE(harness.waitFor([&] { return tagIcon->size() == QSizeF(16, 16); })) << tagIcon->width();
    // Tags with an icon and tags with the generic symbol are equally high and line up.
    for (const QQuickItem* tag : tags) {
        EXPECT_EQ(sceneRect(tag).top(), sceneRect(tags[0]).top());
        EXPECT_EQ(tag->height(), 28) << textOf(QStringLiteral("tagName"), tag).toStdString();
    }
    harness.hover(tags[2]);
    // Hovering a tag turns its remove glyph to the recording colour through an animation, so the
    // colour is polled.
    EXPECT_TRUE(harness.waitFor([&] {
        return colourOf(QStringLiteral("symbolGlyph"), harness.item(QStringLiteral("tagRemoveButton"), tags[2])) ==
               rgba(DesignColors::recording());
    }));
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("tags-hovered"));

    // Escape closes the picker; opened again, the bound application is no longer offered.
    clickOnPage(harness.item(QStringLiteral("addAppButton")));
    ASSERT_TRUE(harness.waitFor([&] { return shown(QStringLiteral("pickerTitle")); }));
    // The editor is now bound to scene 2, so only three of the four running applications are
    // offered.
    EXPECT_EQ(all(QStringLiteral("appPickerRow")).size(), 3);
    harness.pressKey(Qt::Key_Escape);
    ASSERT_TRUE(harness.waitFor([&] { return !shown(QStringLiteral("pickerTitle")); }));
    EXPECT_FALSE(pageModel()->showingAppPicker());

    // Removing the third tag drops the editor from scene 2's list in appState.
    clickOnPage(harness.item(QStringLiteral("tagRemoveButton"), all(QStringLiteral("associatedAppTag")).at(2)));
    EXPECT_TRUE(harness.waitFor([&] { return all(QStringLiteral("associatedAppTag")).size() == 2; }));
    EXPECT_FALSE(appState.scenes().at(2).associatedApps.contains("org.example.TextEditor"));
}

TEST_F(ScenesSettingsViewTest, EditsThePromptAndDeletesAfterConfirmation)
{
    appState.modifyScenes([](QList<Scene>& scenes) {
        // Appended after the six scenes already there, so it becomes tile 6 and can be deleted.
        scenes.append(Scene({.name = "Standup", .prompt = "List the points.", .icon = "flag.fill"}));
    });
    ASSERT_NE(openScenes(), nullptr);
    QList<QQuickItem*> tiles = all(QStringLiteral("sceneCard"));
    ASSERT_EQ(tiles.size(), 7);
    clickOnPage(tiles[6]);

    // A click on the prompt box opens the editor with the prompt.
    clickOnPage(harness.item(QStringLiteral("promptBox")));
    // Editing swaps the read-only prompt box for the editor in place.
    ASSERT_TRUE(harness.item(QStringLiteral("promptEditor"))->isVisible());
    EXPECT_FALSE(harness.item(QStringLiteral("promptBox"))->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("promptEditor")), "List the points.");
    EXPECT_GE(harness.item(QStringLiteral("promptEditor"))->height(), 100);
    EXPECT_EQ(textOf(QStringLiteral("promptEditorHelp")), "Leave empty for raw transcription without LLM processing");
    clickOnPage(harness.item(QStringLiteral("promptEditor")));
    // Ctrl+End moves the cursor past the existing text, so the typed words are appended to it.
    harness.pressKey(Qt::Key_End, Qt::ControlModifier);
    harness.typeText(QStringLiteral(" Briefly"));
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("prompt-editor"));
    // Saving writes the edited prompt into scene 6 of appState and shows the box again.
    clickOnPage(harness.item(QStringLiteral("savePromptButton")));
    EXPECT_TRUE(harness.item(QStringLiteral("promptBox"))->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("promptText")), "List the points. Briefly");
    EXPECT_EQ(appState.scenes().at(6).prompt, "List the points. Briefly");

    // The trash says what it does while the pointer rests on it, and asks first; Cancel keeps the scene.
    harness.hover(harness.item(QStringLiteral("deleteSceneButton")));
    // The tip appears only after the pointer has rested on the button, so it is polled.
    ASSERT_TRUE(harness.waitFor([&] { return shown(QStringLiteral("hoverTipText")); }));
    EXPECT_EQ(textOf(QStringLiteral("hoverTipText")), "Delete this scene");
    harness.wait(100);
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("delete-tip"));
    clickOnPage(harness.item(QStringLiteral("deleteSceneButton")));
    ASSERT_TRUE(harness.waitFor([&] { return shown(QStringLiteral("deleteAlertTitle")); }));
    EXPECT_EQ(textOf(QStringLiteral("deleteAlertTitle")), "Delete Scene");
    EXPECT_EQ(textOf(QStringLiteral("deleteAlertMessage")),
              "Are you sure you want to delete \"Standup\"? This action cannot be undone.");
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("delete-alert"));
    EXPECT_FALSE(shown(QStringLiteral("hoverTipText"))) << "the alert hides the tooltip";
    harness.click(anywhere(QStringLiteral("deleteAlertCancel")));
    ASSERT_TRUE(harness.waitFor([&] { return !shown(QStringLiteral("deleteAlertTitle")); }));
    // Cancel leaves all seven scenes in place.
    EXPECT_EQ(appState.scenes().size(), 7);

    // A secondary click on another tile opens its menu and leaves the selection and the prompt being
    // edited alone; a middle click does nothing.
    clickOnPage(harness.item(QStringLiteral("promptBox")));
    clickOnPage(harness.item(QStringLiteral("promptEditor")));
    harness.pressKey(Qt::Key_End, Qt::ControlModifier);
    harness.typeText(QStringLiteral(" Now"));
    // The middle click must open no menu and must not change the selection, and the unsaved prompt
    // edit survives it.
    clickOnPage(tiles[1], Qt::MiddleButton);
    harness.wait(100);
    EXPECT_FALSE(shown(QStringLiteral("sceneCardEdit")));
    EXPECT_EQ(textOf(QStringLiteral("sceneDetailsName")), "Standup");
    EXPECT_TRUE(pageModel()->isEditingPrompt());
    // A built-in tile's menu offers "Edit" only; the new scene's offers "Delete", which asks the same.
    clickOnPage(tiles[1], Qt::RightButton);
    ASSERT_TRUE(harness.waitFor([&] { return shown(QStringLiteral("sceneCardEdit")); }));
    EXPECT_EQ(textOf(QStringLiteral("sceneDetailsName")), "Standup");
    EXPECT_EQ(colourOf(QStringLiteral("sceneCardBackground"), tiles[6]), rgba(DesignColors::primary()));
    EXPECT_EQ(colourOf(QStringLiteral("sceneCardBackground"), tiles[1]), tint(SettingsAppearance::gray(), 0.1));
    EXPECT_TRUE(pageModel()->isEditingPrompt());
    EXPECT_TRUE(harness.item(QStringLiteral("promptEditor"))->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("promptEditor")), "List the points. Briefly Now");
    // Tile 1 is a built-in scene, so its menu has Edit and no Delete.
    EXPECT_EQ(all(QStringLiteral("sceneCardDelete")).size(), 0);
    // The menu lays its rows out once it is shown.
    harness.wait(100);
    // Edit from the menu selects that tile's scene, Daily Chat.
    harness.click(all(QStringLiteral("sceneCardEdit")).at(0));
    EXPECT_EQ(textOf(QStringLiteral("sceneDetailsName")), "Daily Chat");

    // The new scene's menu shows both Edit and Delete; the test waits for both before hovering.
    clickOnPage(tiles[6], Qt::RightButton);
    QList<QQuickItem*> deletes;
    ASSERT_TRUE(harness.waitFor([&] {
        deletes = all(QStringLiteral("sceneCardDelete"));
        return deletes.size() == 1 && shown(QStringLiteral("sceneCardEdit"));
    }));
    harness.wait(100);
    harness.hover(deletes[0]);
    harness.wait(100);
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("tile-menu"));
    harness.click(deletes[0]);
    ASSERT_TRUE(harness.waitFor([&] { return shown(QStringLiteral("deleteAlertTitle")); }));
    EXPECT_EQ(textOf(QStringLiteral("sceneDetailsName")), "Standup");
    // Confirming removes the scene, and the details fall back to the first scene, Raw.
    harness.click(anywhere(QStringLiteral("deleteAlertDelete")));
    ASSERT_TRUE(harness.waitFor([&] { return all(QStringLiteral("sceneCard")).size() == 6; }));
    EXPECT_EQ(textOf(QStringLiteral("sceneDetailsName")), "Raw");
}

// A long scene or application name, in any script, ends in an ellipsis: the tile keeps one line, and
// the details header's delete button, a tag's remove button and the picker's rows stay inside their
// cards, where a click reaches them.
TEST_F(ScenesSettingsViewTest, LongNamesEndInAnEllipsisAndTheControlsStayReachable)
{
    // A name of 200 repeated W and a 198-character name in another script, each far wider than any
    // tile, card or row.
    const QString latin = QString(u'W').repeated(200);
    const QString cjk = QString::fromUtf16(u"\u4f1a\u8bae\u7eaa\u8981\u548c\u5b63\u5ea6\u8ba1\u5212").repeated(22);
    // The Latin name belongs to an installed id bound to the new scene, and the other name belongs
    // to a running application, so it appears in the picker.
    workspace.installed.insert("org.example.Long", {.name = latin, .icon = std::nullopt});
    workspace.running.append({.id = "org.example.LongRunning", .name = cjk, .icon = std::nullopt});
    appState.modifyScenes([&](QList<Scene>& scenes) {
        scenes.append(Scene({.name = latin, .icon = "flag.fill", .associatedApps = {"org.example.Long", "kitty"}}));
        scenes.append(Scene({.name = cjk, .icon = "star.fill"}));
    });
    ASSERT_NE(openScenes(), nullptr);
    const QList<QQuickItem*> tiles = all(QStringLiteral("sceneCard"));
    ASSERT_EQ(tiles.size(), 8);
    // Only horizontal containment is checked, because long names push sideways.
    const auto inside = [](const QRectF& inner, const QRectF& outer) {
        return inner.left() >= outer.left() && inner.right() <= outer.right();
    };

    // Tiles 6 and 7 are the two long-named scenes appended above.
    for (int i : {6, 7}) {
        const QQuickItem* tileName = harness.item(QStringLiteral("sceneCardName"), tiles[i]);
        EXPECT_TRUE(tileName->property("truncated").toBool());
        EXPECT_EQ(tileName->property("lineCount").toInt(), 1);
        EXPECT_TRUE(inside(sceneRect(tileName), sceneRect(tiles[i])));

        clickOnPage(tiles[i]);
        const QString& shownName = i == 6 ? latin : cjk;
        ASSERT_TRUE(harness.waitFor([&] { return textOf(QStringLiteral("sceneDetailsName")) == shownName; }));
        const QRectF card = sceneRect(harness.item(QStringLiteral("sceneDetailsCard")));
        const QQuickItem* trash = harness.item(QStringLiteral("deleteSceneButton"));
        const QQuickItem* name = harness.item(QStringLiteral("sceneDetailsName"));
        // The header lays itself out again for the new name.
        EXPECT_TRUE(harness.waitFor([&] { return sceneRect(name).right() <= sceneRect(trash).left(); }));
        EXPECT_TRUE(name->property("truncated").toBool());
        EXPECT_TRUE(trash->isVisible());
        EXPECT_EQ(trash->width(), 16);
        // The trash button is 16 wide and stays inside the card's 16 of horizontal padding.
        EXPECT_TRUE(inside(sceneRect(trash), card.adjusted(16, 0, -16, 0))) << "inside the card's padding";
    }

    // The delete button of the long name asks, naming the scene in full.
    clickOnPage(tiles[6]);
    // rest() moves the pointer off the tile before the screenshot of the long-name page.
    rest();
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("long-text"));
    clickOnPage(harness.item(QStringLiteral("deleteSceneButton")));
    ASSERT_TRUE(harness.waitFor([&] { return shown(QStringLiteral("deleteAlertTitle")); }));
    // The alert quotes the whole 200-character name, not the truncated text.
    EXPECT_EQ(textOf(QStringLiteral("deleteAlertMessage")),
              "Are you sure you want to delete \"" + latin + "\"? This action cannot be undone.");
    harness.click(anywhere(QStringLiteral("deleteAlertCancel")));
    ASSERT_TRUE(harness.waitFor([&] { return !shown(QStringLiteral("deleteAlertTitle")); }));

    // The tag of a long application name keeps its remove button inside the card.
    scrollToEnd();
    const QRectF appsCard = sceneRect(harness.item(QStringLiteral("associatedAppsCard")));
    QList<QQuickItem*> tags = all(QStringLiteral("associatedAppTag"));
    // Scene 6 is bound to the long-named installed application and to kitty.
    ASSERT_EQ(tags.size(), 2);
    EXPECT_TRUE(harness.item(QStringLiteral("tagName"), tags[0])->property("truncated").toBool());
    EXPECT_EQ(textOf(QStringLiteral("tagName"), tags[0]), latin);
    const QQuickItem* remove = harness.item(QStringLiteral("tagRemoveButton"), tags[0]);
    // The tag stays inside the card's padding, and its remove button stays inside the tag.
    EXPECT_TRUE(inside(sceneRect(tags[0]), appsCard.adjusted(16, 0, -16, 0)));
    EXPECT_TRUE(inside(sceneRect(remove), sceneRect(tags[0])));
    // The truncated tag stays as high as kitty's tag, on one line.
    EXPECT_EQ(tags[1]->height(), tags[0]->height());
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("tags-long-text"));

    // The picker's row of a long name keeps its plus inside the popover, and a click adds it.
    clickOnPage(harness.item(QStringLiteral("addAppButton")));
    ASSERT_TRUE(harness.waitFor([&] { return shown(QStringLiteral("pickerTitle")); }));
    QQuickItem* longRow = nullptr;
    ASSERT_TRUE(harness.waitFor([&] {
        for (QQuickItem* row : all(QStringLiteral("appPickerRow")))
            if (textOf(QStringLiteral("rowName"), row) == cjk)
                longRow = row;
        return longRow != nullptr;
    }));
    harness.hover(longRow);
    const QQuickItem* plus = harness.item(QStringLiteral("rowPlus"), longRow);
    ASSERT_TRUE(harness.waitFor([&] { return plus->opacity() == 1; }));
    harness.wait(100);
    harness.screenshot(QStringLiteral("ScenesSettings"), QStringLiteral("app-picker-long-text"));
    const QRectF picker = sceneRect(anywhere(QStringLiteral("appPickerView")));
    EXPECT_TRUE(harness.item(QStringLiteral("rowName"), longRow)->property("truncated").toBool());
    // The plus stays at least 16 inside the popover's right edge, and the truncated name ends
    // before it.
    EXPECT_TRUE(inside(sceneRect(plus), picker.adjusted(0, 0, -16, 0)));
    EXPECT_LE(sceneRect(harness.item(QStringLiteral("rowName"), longRow)).right(), sceneRect(plus).left());
    harness.click(longRow);
    ASSERT_TRUE(harness.waitFor([&] { return !shown(QStringLiteral("pickerTitle")); }));
    // The click appends the long running application's id to the end of scene 6's list.
    EXPECT_EQ(appState.scenes().at(6).associatedApps.constLast(), "org.example.LongRunning");

    // The long tag's remove button is reached and removes it.
    tags = all(QStringLiteral("associatedAppTag"));
    ASSERT_EQ(tags.size(), 3);
    // tags[0] is still the long Latin tag, and a click on its remove button reaches it despite the
    // name's length.
    clickOnPage(harness.item(QStringLiteral("tagRemoveButton"), tags[0]));
    EXPECT_TRUE(harness.waitFor([&] { return all(QStringLiteral("associatedAppTag")).size() == 2; }));
    EXPECT_FALSE(appState.scenes().at(6).associatedApps.contains("org.example.Long"));
}
