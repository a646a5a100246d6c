/*
 * Drives the settings window's Snippets page through the harness inherited from
 * SettingsWindowTest, and checks its layout, texts, colours and what clicks and typing do, both on
 * screen and in the snippet store read back through openStore(). The fixture adds lookups by
 * objectName, either under the page or across the whole window so that items of the overlaid
 * sheets are reached, plus helpers for scrolling and typing. Every test first calls openSnippets,
 * which switches the tab and waits for loading to end, and asserts that it returned a page. Tests
 * that start from an empty store see five rows, while tests that create snippets before opening
 * find only those snippets in the store afterwards.
 */
#include "QtPrinters.h"
#include "RunTask.h"
#include "SettingsWindowTest.h"
#include "ui/design/DesignColors.h"
#include "ui/settings/SettingsAppearance.h"

#include <QFile>
#include <QQuickItem>

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

// Every screenshot in these tests is filed under this view name; the second argument of each
// screenshot call tells the shots apart.
const QString screenshotView = QStringLiteral("SnippetsSettingsContent");

// The settings window on its Snippets page, with the real models over a real store in a temporary
// folder.
class SnippetsSettingsViewTest : public SettingsWindowTest {
protected:
    // Opens the window, shows the Snippets page and waits until its list has loaded.
    QQuickItem* openSnippets()
    {
        // A null result tells callers to stop; each test wraps this call in ASSERT_NE.
        if (!open())
            return nullptr;
        // The tab is switched on the model, so no sidebar click is involved.
        model->selectTab(QStringLiteral("Snippets"));
        QQuickItem* page = nullptr;
        // The page counts as ready only when it exists, its opacity has reached 1 and its model no
        // longer reports isLoading. A test could otherwise measure a page that is still fading in,
        // or a list that has not loaded yet.
        const bool shown = harness.waitFor([&] {
            page = harness.find(QStringLiteral("snippetsSettingsContent"));
            // page is reassigned on every poll, so the item returned is the one found by the last,
            // successful poll.
            return page && page->opacity() == 1 && !pageModel(page)->property("isLoading").toBool();
        });
        // EXPECT, not ASSERT, because gtest's ASSERT macros can only be used in functions that
        // return void.
        EXPECT_TRUE(shown);
        // The extra 50 ms wait runs before any caller reads geometry.
        harness.wait(50);
        return shown ? page : nullptr;
    }

    // The page's model object. openSnippets reads its isLoading, and the cancel test reads its
    // addSheet.
    static QObject* pageModel(const QQuickItem* page) { return page->property("model").value<QObject*>(); }

    // Items of the whole window, the sheets' overlay included.
    QQuickItem* anywhere(const QString& name) const { return harness.find(name, harness.window()->contentItem()); }
    // Like anywhere, but returns every match; the scene picker's options are found this way.
    QList<QQuickItem*> allAnywhere(const QString& name) const
    {
        return harness.findAll(name, harness.window()->contentItem());
    }

    // A missing item records a failure that names it, then returns an empty string so the caller's
    // comparison also fails instead of crashing. Without within, the search covers the window's
    // content item.
    QString textOf(const QString& name, const QQuickItem* within = nullptr) const
    {
        const QQuickItem* found = harness.find(name, within ? within : harness.window()->contentItem());
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found ? found->property("text").toString() : QString();
    }
    // Compares with alpha included. A missing item yields 0, which equals transparent qRgba(0, 0,
    // 0, 0), so only the recorded failure tells the two apart.
    QRgb colourOf(const QString& name, const QQuickItem* within = nullptr) const
    {
        const QQuickItem* found = harness.find(name, within ? within : harness.window()->contentItem());
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found ? found->property("color").value<QColor>().rgba() : 0;
    }

    // Searched without a root, unlike anywhere, so only rows on the page are found.
    QList<QQuickItem*> rows() const { return harness.findAll(QStringLiteral("snippetRow")); }
    // Returns the first row whose trigger property matches exactly. If no row matches, it records
    // a failure and returns null.
    QQuickItem* rowOf(const QString& trigger) const
    {
        for (QQuickItem* row : rows())
            if (row->property("trigger").toString() == trigger)
                return row;
        ADD_FAILURE() << "no row " << trigger.toStdString();
        return nullptr;
    }

    // Clamps the target into [0, contentHeight - height]. For example, 10000 with contentHeight
    // 1500 in a 600-high area becomes 900. If the content is shorter than the area, end is
    // negative and the target becomes 0.
    void scrollTo(qreal contentY)
    {
        QQuickItem* area = harness.item(QStringLiteral("pageArea"));
        const qreal end = area->property("contentHeight").toReal() - area->height();
        area->setProperty("contentY", std::clamp<qreal>(contentY, 0, std::max<qreal>(0, end)));
        harness.wait(50);
    }

    // Clicks into a field of the sheet and types.
    void typeInto(const QString& field, const QString& text)
    {
        // ASSERT in this void helper only ends the helper; the calling test carries on after the
        // recorded failure.
        QQuickItem* item = anywhere(field);
        ASSERT_NE(item, nullptr) << field.toStdString();
        harness.click(item);
        harness.typeText(text);
    }

    // False both when the sheet is absent and when it is hidden, so waiting for a sheet to close
    // works whether it is destroyed or only hidden.
    bool sheetShown(const QString& name) const
    {
        const QQuickItem* sheet = anywhere(name);
        return sheet && sheet->isVisible();
    }
};

// Checks the three cards, the five rows in store order, the geometry of one row and the variables
// card at the bottom of the page.
TEST_F(SnippetsSettingsViewTest, ShowsTheThreeCardsWithTheSeededSnippets)
{
    QQuickItem* page = openSnippets();
    ASSERT_NE(page, nullptr);
    harness.screenshot(screenshotView, QStringLiteral("list"));

    // Each card is found by objectName, then its title is looked up inside it.
    EXPECT_EQ(textOf(QStringLiteral("cardTitle"), harness.item(QStringLiteral("quickPhrasesCard"))), "Quick Phrases");
    EXPECT_EQ(textOf(QStringLiteral("snippetsDescription")),
              "Create trigger phrases that automatically expand into longer text. Say the trigger phrase and it "
              "will be replaced with the expansion.");
    EXPECT_EQ(textOf(QStringLiteral("placeholder"), harness.item(QStringLiteral("snippetSearch"))),
              "Search snippets...");
    EXPECT_EQ(textOf(QStringLiteral("symbolLabelText"), harness.item(QStringLiteral("addSnippetButton"))), "Add");
    // The count in the title follows the rows listed: 5 here, 1 and 0 in the search test.
    EXPECT_EQ(textOf(QStringLiteral("cardTitle"), harness.item(QStringLiteral("snippetListCard"))),
              "Your Snippets (5)");

    // The search field takes the row's width but the Add button's; both are 8 from each other.
    const QRectF search = sceneRect(harness.item(QStringLiteral("snippetSearch")));
    const QRectF add = sceneRect(harness.item(QStringLiteral("addSnippetButton")));
    EXPECT_EQ(add.left() - search.right(), 8);
    // The Add button's right edge sits at x 660, which is 20 short of 680.
    EXPECT_EQ(add.right(), 680 - 20) << "20 in from the card's edge";
    EXPECT_EQ(search.height(), add.height());
    EXPECT_EQ(colourOf(QStringLiteral("addButtonBackground")), rgba(DesignColors::primary()));

    // The rows in the store's order, each but the last followed by a divider.
    const QList<QQuickItem*> shown = rows();
    // Five rows, in the order the store returns them.
    ASSERT_EQ(shown.size(), 5);
    QStringList triggers;
    for (const QQuickItem* row : shown) {
        triggers.append(textOf(QStringLiteral("triggerText"), row));
        // None of these short triggers may be cut off.
        EXPECT_FALSE(harness.item(QStringLiteral("triggerText"), row)->property("truncated").toBool());
    }
    EXPECT_EQ(triggers, (QStringList{"my email", "meeting link", "today date", "email signature", "thank you"}));
    // Only visible dividers are counted, so five rows give four, however many divider items exist.
    int dividers = 0;
    for (const QQuickItem* divider : harness.findAll(QStringLiteral("snippetDivider")))
        dividers += divider->isVisible() ? 1 : 0;
    EXPECT_EQ(dividers, 4);

    const QQuickItem* first = shown.first();
    EXPECT_EQ(colourOf(QStringLiteral("triggerText"), first), rgba(DesignColors::primary()));
    EXPECT_EQ(textOf(QStringLiteral("categoryText"), first), "contact");
    EXPECT_EQ(textOf(QStringLiteral("useCountText"), first), "Used 0x");
    EXPECT_EQ(textOf(QStringLiteral("expansionText"), first), "your.name@example.com");
    // The edit and delete buttons stay hidden until the row is hovered.
    EXPECT_FALSE(harness.item(QStringLiteral("rowButtons"), first)->isVisible());
    // The trigger, the badge and the count 8 apart; the expansion 4 under them; the row padded 8 and 4.
    const QRectF trigger = sceneRect(harness.item(QStringLiteral("triggerText"), first));
    const QRectF badge = sceneRect(harness.item(QStringLiteral("categoryBadge"), first));
    const QRectF count = sceneRect(harness.item(QStringLiteral("useCountText"), first));
    // Gaps between text items get 1 px of tolerance; the row's padding is checked exactly.
    EXPECT_NEAR(badge.left() - trigger.right(), 8, 1);
    EXPECT_NEAR(count.left() - badge.right(), 8, 1);
    EXPECT_EQ(trigger.left() - sceneRect(first).left(), 4);
    EXPECT_EQ(trigger.top() - sceneRect(first).top(), 8);

    // A four-line expansion shows two lines, cut off with an ellipsis.
    const QQuickItem* signature = rowOf(QStringLiteral("email signature"));
    const QQuickItem* lines = harness.item(QStringLiteral("expansionText"), signature);
    EXPECT_EQ(lines->property("lineCount").toInt(), 2);
    EXPECT_TRUE(lines->property("truncated").toBool());

    // The variables help at the end of the page.
    scrollTo(10000);
    harness.screenshot(screenshotView, QStringLiteral("list-end"));
    EXPECT_EQ(textOf(QStringLiteral("cardTitle"), harness.item(QStringLiteral("variablesCard"))),
              "Available Variables");
    QStringList variables;
    // Each description is looked up under the grandparent of its variable text, so this relies on
    // that nesting.
    for (const QQuickItem* text : harness.findAll(QStringLiteral("variableText")))
        variables.append(text->property("text").toString() + u' ' +
                         textOf(QStringLiteral("variableDescription"), text->parentItem()->parentItem()));
    EXPECT_EQ(variables, (QStringList{"{{date}} Current date (YYYY-MM-DD)", "{{time}} Current time (HH:mm)",
                                      "{{datetime}} Date and time", "{{weekday}} Day of week"}));
}

// Covers the hover tint, that clicking elsewhere on a row has no effect, and that deleting needs
// no confirmation.
TEST_F(SnippetsSettingsViewTest, HoveringARowShowsItsButtonsAndTheTrashDeletesAtOnce)
{
    ASSERT_NE(openSnippets(), nullptr);
    QQuickItem* row = rowOf(QStringLiteral("meeting link"));
    harness.hover(row);
    ASSERT_TRUE(harness.waitFor([&] { return harness.item(QStringLiteral("rowButtons"), row)->isVisible(); }));
    // A hovered row is tinted with the gray at 5% opacity.
    EXPECT_EQ(colourOf(QStringLiteral("rowBackground"), row),
              rgba(DesignColors::withOpacity(SettingsAppearance::gray(), 0.05)));
    harness.wait(350);
    harness.screenshot(screenshotView, QStringLiteral("hovered-row"));

    // A click on the row elsewhere does nothing.
    harness.click(harness.item(QStringLiteral("expansionText"), row));
    harness.wait(50);
    EXPECT_EQ(rows().size(), 5);

    rest();
    ASSERT_TRUE(harness.waitFor([&] { return !harness.item(QStringLiteral("rowButtons"), row)->isVisible(); }));
    // Once the pointer has left, the row background is fully transparent.
    EXPECT_EQ(colourOf(QStringLiteral("rowBackground"), row), qRgba(0, 0, 0, 0));

    harness.hover(row);
    QQuickItem* trash = harness.item(QStringLiteral("deleteButton"), row);
    ASSERT_TRUE(harness.waitFor([&] { return trash->isVisible(); }));
    harness.click(trash);
    // The list drops to four rows and the store agrees, with no confirmation step in between.
    ASSERT_TRUE(harness.waitFor([&] { return rows().size() == 4; }));
    EXPECT_EQ(runTask(openStore()->getSnippets()).size(), 4);
}

TEST_F(SnippetsSettingsViewTest, ASearchNarrowsTheListAndSaysWhenNothingMatches)
{
    QQuickItem* page = openSnippets();
    ASSERT_NE(page, nullptr);
    harness.click(harness.item(QStringLiteral("searchField")));
    // No wait follows the typing, so filtering is expected to apply at once. Upper-case "MEETING"
    // matches only "meeting link", so the search ignores case.
    harness.typeText(QStringLiteral("MEETING"));
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(textOf(QStringLiteral("cardTitle"), harness.item(QStringLiteral("snippetListCard"))),
              "Your Snippets (1)");
    // The query becomes "MEETING zebra", which matches nothing.
    harness.typeText(QStringLiteral(" zebra"));
    EXPECT_TRUE(harness.item(QStringLiteral("snippetsEmpty"))->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("emptyTitle")), "No matching snippets");
    // When a search finds nothing, the add hint stays hidden; in the empty-store test it is shown.
    EXPECT_FALSE(harness.item(QStringLiteral("emptyHint"))->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("cardTitle"), harness.item(QStringLiteral("snippetListCard"))),
              "Your Snippets (0)");
    harness.wait(300);
    harness.screenshot(screenshotView, QStringLiteral("no-match"));
}

// A plain file is created where the store's folder should be, so the store cannot open. The block
// closes the file before the window opens.
TEST_F(SnippetsSettingsViewTest, AStoreThatCannotBeOpenedShowsTheEmptyList)
{
    {
        QFile blocker(storeFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // The page still finishes loading and shows its empty state, with the loading indicator
    // hidden.
    ASSERT_NE(openSnippets(), nullptr);
    EXPECT_TRUE(harness.item(QStringLiteral("snippetsEmpty"))->isVisible());
    EXPECT_FALSE(harness.item(QStringLiteral("snippetsLoading"))->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("emptyTitle")), "No snippets yet");
    EXPECT_EQ(textOf(QStringLiteral("emptyHint")), "Add your first snippet to get started");
    const QRectF card = sceneRect(harness.item(QStringLiteral("snippetListCard")));
    // The empty title is centred in the list card to within 1 px.
    EXPECT_NEAR(sceneRect(harness.item(QStringLiteral("emptyTitle"))).center().x(), card.center().x(), 1);
    harness.wait(300);
    harness.screenshot(screenshotView, QStringLiteral("empty"));
}

// Fills in the add sheet, picks a scene from its menu, saves, and checks both the list and the
// stored snippet.
TEST_F(SnippetsSettingsViewTest, TheAddSheetCreatesASnippetForAScene)
{
    ASSERT_NE(openSnippets(), nullptr);
    harness.click(harness.item(QStringLiteral("addSnippetButton")));
    ASSERT_TRUE(harness.waitFor([&] { return sheetShown(QStringLiteral("addSnippetSheet")); }));
    harness.wait(100);
    harness.screenshot(screenshotView, QStringLiteral("add-sheet"));

    // 450 by 500 over the middle of the window, with its texts.
    const QQuickItem* sheet = anywhere(QStringLiteral("addSnippetSheet"));
    // 125 + 450 + 125 = 700, so the sheet sits horizontally centred in a 700-wide scene.
    EXPECT_EQ(sceneRect(sheet), QRectF(125, 0, 450, 500));
    EXPECT_EQ(textOf(QStringLiteral("sheetTitle"), sheet), "New Snippet");
    QStringList labels;
    for (const QQuickItem* label : harness.findAll(QStringLiteral("fieldLabel"), sheet))
        labels.append(label->property("text").toString());
    EXPECT_EQ(labels, (QStringList{"Trigger Phrase", "Expansion Text", "Category (optional)", "Scene (optional)"}));
    EXPECT_EQ(textOf(QStringLiteral("placeholder"), anywhere(QStringLiteral("triggerField"))), "e.g., meeting link");
    EXPECT_EQ(textOf(QStringLiteral("placeholder"), anywhere(QStringLiteral("categoryField"))), "e.g., email, meeting");
    EXPECT_EQ(textOf(QStringLiteral("expansionHelp"), sheet),
              "You can use variables like {{date}}, {{time}}, {{datetime}}, {{weekday}}");
    EXPECT_GE(anywhere(QStringLiteral("expansionEditor"))->height(), 116);
    EXPECT_EQ(textOf(QStringLiteral("pickerLabel"), anywhere(QStringLiteral("scenePicker"))), "All Scenes");
    EXPECT_EQ(textOf(QStringLiteral("sheetButtonText"), anywhere(QStringLiteral("sheetCancelButton"))), "Cancel");
    QQuickItem* create = anywhere(QStringLiteral("sheetSaveButton"));
    EXPECT_EQ(textOf(QStringLiteral("sheetButtonText"), create), "Create Snippet");
    // Until the trigger and the expansion are both filled, Create is disabled and gray.
    EXPECT_FALSE(create->isEnabled());
    EXPECT_EQ(colourOf(QStringLiteral("sheetButtonBackground"), create), rgba(SettingsAppearance::gray()));

    // The page behind takes no clicks meanwhile.
    harness.click(harness.item(QStringLiteral("sidebarButtonGeneral")));
    EXPECT_EQ(model->selectedTab().rawValue(), "Snippets");

    typeInto(QStringLiteral("triggerField"), QStringLiteral("brb"));
    // A trigger alone is not enough; the expansion is what enables Create.
    EXPECT_FALSE(create->isEnabled());
    typeInto(QStringLiteral("expansionEditor"), QStringLiteral("be right back"));
    EXPECT_TRUE(create->isEnabled());
    EXPECT_EQ(colourOf(QStringLiteral("sheetButtonBackground"), create), rgba(DesignColors::primary()));
    typeInto(QStringLiteral("categoryField"), QStringLiteral("chat"));

    // The form scrolls to the scene menu, which lists "All Scenes" and the scenes by name.
    QQuickItem* form = anywhere(QStringLiteral("sheetFormArea"));
    // The form is taller than its area, so it is scrolled straight to its bottom to reach the
    // scene picker.
    EXPECT_GT(form->property("contentHeight").toReal(), form->height());
    form->setProperty("contentY", form->property("contentHeight").toReal() - form->height());
    harness.wait(50);
    harness.click(anywhere(QStringLiteral("scenePicker")));
    // The wait ends when all 7 options exist: "All Scenes" followed by the scenes.
    ASSERT_TRUE(harness.waitFor([&] { return allAnywhere(QStringLiteral("pickerOption")).size() == 7; }));
    harness.wait(100);
    harness.screenshot(screenshotView, QStringLiteral("add-sheet-scenes"));
    const QList<QQuickItem*> options = allAnywhere(QStringLiteral("pickerOption"));
    EXPECT_EQ(options.first()->property("label").toString(), "All Scenes");
    const Scene email = appState.scenes().at(2);
    // With "All Scenes" at index 0, index 3 holds scenes().at(2).
    EXPECT_EQ(options.at(3)->property("label").toString(), email.name);
    harness.click(options.at(3));
    // Choosing an option closes the menu, which removes every option item.
    ASSERT_TRUE(harness.waitFor([&] { return allAnywhere(QStringLiteral("pickerOption")).isEmpty(); }));
    EXPECT_EQ(textOf(QStringLiteral("pickerLabel"), anywhere(QStringLiteral("scenePicker"))), email.name);
    harness.wait(100);
    harness.screenshot(screenshotView, QStringLiteral("add-sheet-filled"));

    harness.click(create);
    EXPECT_TRUE(harness.waitFor([&] { return !sheetShown(QStringLiteral("addSnippetSheet")); }))
        << "the sheet closes once the store took the snippet";
    // The new row brings the list from five to six.
    ASSERT_TRUE(harness.waitFor([&] { return rows().size() == 6; }));
    const QList<Snippet> stored = runTask(openStore()->getSnippets());
    // The new snippet is found by its trigger, since its position in the store is not checked.
    const auto added = std::find_if(stored.begin(), stored.end(), [](const Snippet& s) { return s.trigger == "brb"; });
    ASSERT_NE(added, stored.end());
    EXPECT_EQ(added->expansion, "be right back");
    EXPECT_EQ(added->category, "chat");
    // The scene is stored by its idString.
    EXPECT_EQ(added->sceneId, email.idString());
}

// Tries four ways out of a filled add sheet and checks that none of them writes to the store.
TEST_F(SnippetsSettingsViewTest, EscapeTheCloseButtonCancelAndAHiddenWindowEachCancelTheSheet)
{
    ASSERT_NE(openSnippets(), nullptr);
    const auto openAndType = [&] {
        harness.click(harness.item(QStringLiteral("addSnippetButton")));
        EXPECT_TRUE(harness.waitFor([&] { return sheetShown(QStringLiteral("addSnippetSheet")); }));
        typeInto(QStringLiteral("triggerField"), QStringLiteral("brb"));
        typeInto(QStringLiteral("expansionEditor"), QStringLiteral("be right back"));
    };

    openAndType();
    // Escape closes the sheet.
    harness.pressKey(Qt::Key_Escape);
    EXPECT_TRUE(harness.waitFor([&] { return !sheetShown(QStringLiteral("addSnippetSheet")); })) << "Escape";

    openAndType();
    EXPECT_EQ(anywhere(QStringLiteral("triggerField"))->property("text").toString(), "brb")
        << "a new sheet starts empty";
    // The close button and Cancel are expected to hide the sheet at once, with no wait.
    harness.click(anywhere(QStringLiteral("sheetCloseButton")));
    EXPECT_FALSE(sheetShown(QStringLiteral("addSnippetSheet"))) << "the close button";

    openAndType();
    harness.click(anywhere(QStringLiteral("sheetCancelButton")));
    EXPECT_FALSE(sheetShown(QStringLiteral("addSnippetSheet"))) << "Cancel";

    openAndType();
    // Hiding the window closes the sheet and also clears the page model's addSheet.
    harness.window()->hide();
    EXPECT_TRUE(harness.waitFor([&] { return !sheetShown(QStringLiteral("addSnippetSheet")); }))
        << "the window went away";
    QObject* page = pageModel(harness.item(QStringLiteral("snippetsSettingsContent")));
    EXPECT_EQ(page->property("addSheet").value<QObject*>(), nullptr);

    // The store is read only after HistoryManager::waitForClosedStores reports success within 5 s.
    ASSERT_TRUE(HistoryManager::waitForClosedStores(5s));
    // Still five after four attempts, so nothing was saved.
    EXPECT_EQ(runTask(openStore()->getSnippets()).size(), 5) << "nothing was written";
}

// A snippet that points to a scene id no scene has must keep that id through an edit.
TEST_F(SnippetsSettingsViewTest, TheEditSheetShowsTheSnippetAndKeepsASceneThatIsGone)
{
    const QString goneScene = QStringLiteral("0F8C3D21-7B4E-4C5A-9E2D-1A2B3C4D5E6F");
    // Arguments are trigger, expansion, category and scene id; this snippet has no category.
    runTask(openStore()->createSnippet(QStringLiteral("sig"), QStringLiteral("Best regards,\nSam"), std::nullopt,
                                       goneScene));
    ASSERT_NE(openSnippets(), nullptr);
    QQuickItem* row = rowOf(QStringLiteral("sig"));
    harness.hover(row);
    QQuickItem* pencil = harness.item(QStringLiteral("editButton"), row);
    ASSERT_TRUE(harness.waitFor([&] { return pencil->isVisible(); }));
    harness.click(pencil);
    ASSERT_TRUE(harness.waitFor([&] { return sheetShown(QStringLiteral("editSnippetSheet")); }));
    harness.wait(100);
    harness.screenshot(screenshotView, QStringLiteral("edit-sheet"));

    const QQuickItem* sheet = anywhere(QStringLiteral("editSnippetSheet"));
    EXPECT_EQ(sceneRect(sheet), QRectF(125, 0, 450, 500));
    EXPECT_EQ(textOf(QStringLiteral("sheetTitle"), sheet), "Edit Snippet");
    EXPECT_EQ(textOf(QStringLiteral("sheetButtonText"), anywhere(QStringLiteral("sheetSaveButton"))), "Save Changes");
    // The variables help line appears only in the add sheet.
    EXPECT_FALSE(anywhere(QStringLiteral("expansionHelp"))->isVisible()) << "only the add sheet explains variables";
    EXPECT_EQ(anywhere(QStringLiteral("triggerField"))->property("text").toString(), "sig");
    EXPECT_EQ(anywhere(QStringLiteral("expansionEditor"))->property("text").toString(), "Best regards,\nSam");
    EXPECT_EQ(anywhere(QStringLiteral("categoryField"))->property("text").toString(), "");
    // An id that matches no option leaves the picker's label empty.
    EXPECT_EQ(textOf(QStringLiteral("pickerLabel"), anywhere(QStringLiteral("scenePicker"))), "")
        << "no entry is chosen";

    typeInto(QStringLiteral("categoryField"), QStringLiteral("mail"));
    harness.click(anywhere(QStringLiteral("sheetSaveButton")));
    EXPECT_TRUE(harness.waitFor([&] { return !sheetShown(QStringLiteral("editSnippetSheet")); }));
    // Wait until the row shows the new category, which means the save went through.
    ASSERT_TRUE(harness.waitFor(
        [&] { return textOf(QStringLiteral("categoryText"), rowOf(QStringLiteral("sig"))) == "mail"; }));
    const QList<Snippet> stored = runTask(openStore()->getSnippets());
    // Only "sig" is in the store, because it was created before the page opened.
    ASSERT_EQ(stored.size(), 1);
    // Saving without touching the picker keeps the unknown scene id.
    EXPECT_EQ(stored[0].sceneId, goneScene) << "the scene that is gone is kept";
    EXPECT_EQ(stored[0].category, "mail");
}

// The mend: a taken trigger keeps the sheet open with what was typed and a message under the field.
TEST_F(SnippetsSettingsViewTest, ATakenTriggerKeepsTheSheetOpenWithAMessage)
{
    // "my email" is already the first row's trigger, so saving must fail.
    ASSERT_NE(openSnippets(), nullptr);
    harness.click(harness.item(QStringLiteral("addSnippetButton")));
    ASSERT_TRUE(harness.waitFor([&] { return sheetShown(QStringLiteral("addSnippetSheet")); }));
    typeInto(QStringLiteral("triggerField"), QStringLiteral("my email"));
    typeInto(QStringLiteral("expansionEditor"), QStringLiteral("sam@example.org"));
    harness.click(anywhere(QStringLiteral("sheetSaveButton")));
    // A fixed wait rather than waitFor, because the expected outcome is that the sheet does not
    // change.
    harness.wait(200);
    harness.screenshot(screenshotView, QStringLiteral("add-sheet-duplicate"));

    EXPECT_TRUE(sheetShown(QStringLiteral("addSnippetSheet")));
    const QQuickItem* message = anywhere(QStringLiteral("saveError"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->property("text").toString(), "A snippet with this trigger already exists");
    // The message sits below the trigger field, and the typed expansion is kept.
    EXPECT_GT(sceneRect(message).top(), sceneRect(anywhere(QStringLiteral("triggerField"))).bottom());
    EXPECT_EQ(anywhere(QStringLiteral("expansionEditor"))->property("text").toString(), "sam@example.org");
    // The rejected save wrote nothing to the store.
    EXPECT_EQ(runTask(openStore()->getSnippets()).size(), 5) << "nothing was written";
}

// The mend: a long trigger or category, in any script, ends in an ellipsis, and the row's buttons stay
// inside the window, where a click reaches them.
TEST_F(SnippetsSettingsViewTest, LongTextsEndInAnEllipsisAndTheButtonsStayReachable)
{
    // 200 Latin letters, and a run of CJK characters repeated 22 times.
    const QString latin = QString(u'W').repeated(200);
    const QString cjk = QString::fromUtf16(u"\u8bed\u97f3\u8f93\u5165\u7684\u5feb\u6377\u77ed\u8bed").repeated(22);
    // Each long text is used as both the trigger and the category; the expansions stay short.
    runTask(openStore()->createSnippet(latin, QStringLiteral("long"), latin, std::nullopt));
    runTask(openStore()->createSnippet(cjk, QStringLiteral("cjk"), cjk, std::nullopt));
    ASSERT_NE(openSnippets(), nullptr);
    const qreal windowWidth = harness.window()->width();

    for (const QString& trigger : {latin, cjk}) {
        QQuickItem* row = rowOf(trigger);
        ASSERT_NE(row, nullptr);
        // Scrolls so the row's top lands about 100 px below the top of the view. For example, with
        // contentY 0 and the row at scene y 900, the target is 800, clamped by scrollTo.
        scrollTo(harness.item(QStringLiteral("pageArea"))->property("contentY").toReal() + sceneRect(row).top() - 100);
        harness.hover(row);
        QQuickItem* pencil = harness.item(QStringLiteral("editButton"), row);
        QQuickItem* trash = harness.item(QStringLiteral("deleteButton"), row);
        ASSERT_TRUE(harness.waitFor([&] { return pencil->isVisible(); }));
        harness.wait(50);
        if (trigger == latin)
            harness.screenshot(screenshotView, QStringLiteral("long-text"));
        EXPECT_TRUE(harness.item(QStringLiteral("triggerText"), row)->property("truncated").toBool());
        EXPECT_TRUE(harness.item(QStringLiteral("categoryText"), row)->property("truncated").toBool());
        for (const QQuickItem* button : {pencil, trash}) {
            // The buttons keep their implicit width instead of being squeezed by the long texts.
            EXPECT_EQ(button->width(), button->implicitWidth());
            EXPECT_GE(sceneRect(button).left(), 0);
            // Both buttons must lie between x 0 and 20 short of the window's right edge.
            EXPECT_LE(sceneRect(button).right(), windowWidth - 20) << "inside the card";
        }
        // The category badge ends before the pencil begins, so the two never overlap.
        EXPECT_LE(sceneRect(harness.item(QStringLiteral("categoryBadge"), row)).right(), sceneRect(pencil).left());

        harness.click(pencil);
        ASSERT_TRUE(harness.waitFor([&] { return sheetShown(QStringLiteral("editSnippetSheet")); }));
        // The edit sheet shows the full trigger, not the shortened one.
        EXPECT_EQ(anywhere(QStringLiteral("triggerField"))->property("text").toString(), trigger);
        harness.click(anywhere(QStringLiteral("sheetCancelButton")));
        ASSERT_TRUE(harness.waitFor([&] { return !sheetShown(QStringLiteral("editSnippetSheet")); }));
    }

    harness.hover(rowOf(cjk));
    QQuickItem* trash = harness.item(QStringLiteral("deleteButton"), rowOf(cjk));
    ASSERT_TRUE(harness.waitFor([&] { return trash->isVisible(); }));
    // Deleting the CJK snippet leaves the Latin one, which is the only other snippet in the store.
    harness.click(trash);
    // The store is read again on every poll until one snippet remains.
    EXPECT_TRUE(harness.waitFor([&] { return runTask(openStore()->getSnippets()).size() == 1; }));
    EXPECT_EQ(runTask(openStore()->getSnippets()).value(0).trigger, latin);
}

} // namespace
