/*
 * Drives the settings window's Vocabulary page through the harness: its layout and seeded terms,
 * hover actions, chip and search filters, add and edit sheets that open as windows of their own,
 * the file menu with its alert, and overflowing content. The fixture uses open(), rest(),
 * sceneRect(), the clock, the log, the store folder and the file panels from the included settings
 * window test. database() opens a HistoryDatabase on that store folder lazily, so a test can seed
 * terms before the page opens or check what was stored afterwards. Sheets are found among the
 * application's top-level windows by objectName, and menus and alerts among the children of the
 * window's content item, so each has its own lookup helper. Screenshots are taken at named states.
 */
#include "FakeFilePanels.h"
#include "QtPrinters.h"
#include "SettingsWindowTest.h"
#include "services/storage/HistoryDatabase.h"
#include "services/storage/HistoryManager.h"
#include "ui/design/DesignColors.h"
#include "ui/settings/SettingsAppearance.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The settings window on its Vocabulary page, over a real store in a folder of its own and panels that
// answer as the test says, in the light desktop appearance.
class VocabularySettingsViewTest : public SettingsWindowTest {
protected:
    // Made on first use and kept, so seeding before openPage() and checking afterwards go through
    // the same object, built on the fixture's store folder, clock and log.
    HistoryDatabase& database()
    {
        if (!m_database)
            m_database = std::make_unique<HistoryDatabase>(storeFolder(), clock, log, QStringLiteral("en_US"));
        return *m_database;
    }

    // Opens the window and its Vocabulary page, and waits for the list.
    QQuickItem* openPage()
    {
        // When open() fails there is no page to reach.
        if (!open())
            return nullptr;
        harness.click(harness.item(QStringLiteral("sidebarButtonVocabulary")));
        QQuickItem* page = nullptr;
        // The page counts as shown once it exists, has faded in to full opacity and its loading
        // state is hidden; find() runs on every poll so that a page created after the click is
        // caught.
        const bool shown = harness.waitFor([&] {
            page = harness.find(QStringLiteral("vocabularySettingsContent"));
            return page && page->opacity() == 1 && !harness.find(QStringLiteral("loadingState"))->isVisible();
        });
        EXPECT_TRUE(shown);
        rest();
        // A page that never showed gives nullptr; the EXPECT above has already recorded the
        // failure.
        return shown ? page : nullptr;
    }

    // Rows are looked up on every call rather than kept, so a filtered or shortened list is read
    // as it stands.
    QList<QQuickItem*> rows() const { return harness.findAll(QStringLiteral("vocabularyRow")); }
    QStringList shownTerms() const
    {
        QStringList terms;
        // The order follows the item tree, which the tests take as the order shown.
        for (QQuickItem* row : rows())
            terms.append(row->property("term").toString());
        return terms;
    }
    QQuickItem* rowOf(const QString& term) const
    {
        for (QQuickItem* row : rows())
            if (row->property("term").toString() == term)
                return row;
        // Adds a failure but returns nullptr, so callers assert before using the row.
        ADD_FAILURE() << "no row of " << term.toStdString();
        return nullptr;
    }

    QString textOf(const QString& name, const QQuickItem* within = nullptr) const
    {
        const QQuickItem* found = harness.item(name, within);
        // A missing item is already a failure through item(); the empty string keeps the
        // comparison going instead of dereferencing null.
        return found ? found->property("text").toString() : QString();
    }
    QColor colourOf(const QString& name, const QQuickItem* within = nullptr) const
    {
        const QQuickItem* found = harness.item(name, within);
        return found ? found->property("color").value<QColor>() : QColor();
    }

    // Moves the item's top to 20 below where the page area shows content, clamped to the
    // scrollable range. E.g. contentY 100 and the item's top at scene y 300 give 380; with
    // contentHeight 1000 and a height of 600 the end is 400, so 380 stands. A page shorter than
    // its area stays at 0.
    void scrollTo(const QQuickItem* item)
    {
        QQuickItem* area = harness.item(QStringLiteral("pageArea"));
        const qreal end = area->property("contentHeight").toReal() - area->height();
        const qreal top = area->property("contentY").toReal() + sceneRect(item).top() - 20;
        area->setProperty("contentY", std::clamp<qreal>(top, 0, std::max<qreal>(0, end)));
        // A short wait lets the moved content lay out and paint before a hover, a click or a
        // screenshot.
        harness.wait(50);
    }

    // An item of a pop-up over the window (a menu, an alert), which stands beside the view.
    QQuickItem* overWindow(const QString& name) const
    {
        // Every child of the content item is searched, the view included, and the last match in
        // child order is kept.
        QQuickItem* found = nullptr;
        for (QQuickItem* child : harness.window()->contentItem()->childItems())
            if (QQuickItem* item = harness.find(name, child))
                found = item;
        return found;
    }

    // The sheet window with this name while it is shown.
    static QQuickWindow* sheetWindow(const QString& name)
    {
        // Sheets are separate top-level windows, not items of the harness window, so they are
        // found through the application; a hidden one with the name is skipped, so a closed sheet
        // reads as not shown.
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->objectName() == name && window->isVisible())
                return qobject_cast<QQuickWindow*>(window);
        return nullptr;
    }
    static bool sheetShown(const QString& name) { return sheetWindow(name) != nullptr; }

    void clickIn(QQuickWindow* window, const QQuickItem* item)
    {
        // centreOf maps into the item's own scene, which here is the sheet's, so the point is in
        // the sheet window's coordinates.
        QTest::mouseClick(window, Qt::LeftButton, {}, harness.centreOf(item).toPoint());
    }

    // Types into the sheet window as ViewHarness::typeText does into the view's.
    static void typeIn(QQuickWindow* window, const QString& text)
    {
        for (const QChar c : text) {
            const auto key =
                c.isLetterOrNumber() && c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, window, key, QString(c), Qt::NoModifier);
        }
    }

    // Saves the sheet window's picture beside the harness's screenshots.
    static void screenshotOf(QQuickWindow* window, const QString& state)
    {
        QDir().mkpath(ViewHarness::screenshotDirectory());
        const QString file =
            QDir(ViewHarness::screenshotDirectory()).filePath(QStringLiteral("VocabularySheet-") + state + ".png");
        // Grabs the sheet's current frame; a failed save adds a non-fatal failure that names the
        // file.
        EXPECT_TRUE(window->grabWindow().save(file)) << file.toStdString();
    }

    // A scratch folder for exported and imported files, removed with the fixture.
    QTemporaryDir m_dir;
    // setting answer chooses the path the next file panel returns, and requests records what each
    // panel was asked.
    FakeFilePanels& panels = filePanels;
    std::unique_ptr<HistoryDatabase> m_database;
};

} // namespace

TEST_F(VocabularySettingsViewTest, ThePageShowsItsFourCardsWithTheSeededExamples)
{
    QQuickItem* page = openPage();
    ASSERT_NE(page, nullptr);
    // Lets the page's animations finish before the screenshot.
    harness.wait(350);
    harness.screenshot(QStringLiteral("VocabularySettings"), QStringLiteral("top"));

    // The four cards in order, 12 apart, as wide as the page.
    const QStringList cards{"customVocabularyCard", "categoriesCard", "termsCard", "boostLevelsCard"};
    const QStringList titles{"Custom Vocabulary", "Categories", "Terms (6)", "Boost Levels"};
    // Starting 12 above the page's top makes the first card's check the same as the rest: each top
    // must lie 12 below the previous bottom.
    qreal bottom = sceneRect(page).top() - 12;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const QQuickItem* card = harness.item(cards[i]);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(sceneRect(card).top() - bottom, 12) << cards[i].toStdString();
        // Every card has the same left edge and width.
        EXPECT_EQ(sceneRect(card).left(), 221);
        EXPECT_EQ(sceneRect(card).width(), 459);
        EXPECT_EQ(textOf(QStringLiteral("cardTitle"), card), titles[i]);
        bottom = sceneRect(card).bottom();
    }
    EXPECT_EQ(colourOf(QStringLiteral("cardIcon"), harness.item(QStringLiteral("categoriesCard"))),
              DesignColors::warning());

    EXPECT_EQ(textOf(QStringLiteral("vocabularyIntro")),
              "Add professional terms, names, and jargon to improve speech recognition accuracy. Terms with higher "
              "boost values will be recognized more reliably.");
    EXPECT_EQ(textOf(QStringLiteral("placeholder"), harness.item(QStringLiteral("vocabularySearch"))),
              "Search vocabulary...");
    EXPECT_EQ(harness.item(QStringLiteral("fileMenuButton"))->width(), 32);
    EXPECT_EQ(textOf(QStringLiteral("symbolLabelText"), harness.item(QStringLiteral("addVocabularyButton"))), "Add");
    const QRectF search = sceneRect(harness.item(QStringLiteral("vocabularySearch")));
    const QRectF add = sceneRect(harness.item(QStringLiteral("addVocabularyButton")));
    EXPECT_EQ(add.right(), 680 - 20);
    // Search field and Add button sit on one line: their centres differ by at most half a pixel.
    EXPECT_NEAR(search.center().y(), add.center().y(), 0.5);

    // The chips: All and the five categories, with the counts of the whole list.
    const QStringList labels{"All", "Person", "Company", "Technical", "Product", "Other"};
    // Counts per category over the six seeded terms; an empty entry means that chip's badge is
    // hidden, and All counts every term.
    const QStringList counts{"6", "", "1", "3", "2", ""};
    for (int i = 0; i < labels.size(); ++i) {
        const QQuickItem* chip = harness.item(QStringLiteral("categoryChip%1").arg(i));
        EXPECT_EQ(textOf(QStringLiteral("chipLabel"), chip), labels[i]);
        const QQuickItem* badge = harness.item(QStringLiteral("chipBadge"), chip);
        // A category with no terms shows no badge rather than a zero.
        EXPECT_EQ(badge->isVisible(), !counts[i].isEmpty()) << i;
        if (!counts[i].isEmpty()) {
            EXPECT_EQ(badge->property("text").toString(), counts[i]);
        }
    }
    // All is the chosen chip at the start, so it has the primary background.
    EXPECT_EQ(colourOf(QStringLiteral("chipBackground"), harness.item(QStringLiteral("categoryChip0"))),
              DesignColors::primary());

    // The terms, newest first, each with its badge, dots and synonyms; a divider after all but the last.
    EXPECT_EQ(shownTerms(), (QStringList{"macOS", "GitHub", "API", "ChatGPT", "OpenAI", "Kubernetes"}));
    const QQuickItem* chatGPT = rowOf("ChatGPT");
    EXPECT_EQ(textOf(QStringLiteral("categoryText"), chatGPT), "product");
    EXPECT_EQ(colourOf(QStringLiteral("categoryText"), chatGPT), QColor(0x34, 0xc7, 0x59));
    // Four filled dots and one empty: the term's boost on a five-dot scale.
    EXPECT_EQ(harness.findAll(QStringLiteral("filledDot"), chatGPT).size(), 4);
    EXPECT_EQ(harness.findAll(QStringLiteral("emptyDot"), chatGPT).size(), 1);
    EXPECT_EQ(textOf(QStringLiteral("synonymsText"), chatGPT), "Synonyms: chat GPT, GPT");
    // The edit and delete buttons stay hidden until the row is hovered.
    EXPECT_FALSE(harness.item(QStringLiteral("rowActions"), chatGPT)->isVisible());
    const QList<QQuickItem*> dividers = harness.findAll(QStringLiteral("termDivider"));
    ASSERT_EQ(dividers.size(), 6);
    // All six rows carry a divider item, but only the first five show it.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dividers[i]->isVisible(), i < 5) << i;

    // The legend at the end of the page.
    const QQuickItem* legend = harness.item(QStringLiteral("boostLevelsCard"));
    // Scrolled so the legend is in the window for the screenshot.
    scrollTo(legend);
    harness.screenshot(QStringLiteral("VocabularySettings"), QStringLiteral("end"));
    const QList<QQuickItem*> levels = harness.findAll(QStringLiteral("boostInfoRow"), legend);
    ASSERT_EQ(levels.size(), 5);
    const QStringList descriptions{"Low priority - subtle improvement", "Normal - balanced recognition",
                                   "Medium - noticeable preference", "High - strong preference",
                                   "Maximum - highest priority"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(textOf(QStringLiteral("boostInfoDescription"), levels[i]), descriptions[i]);
        // Level i+1 shows i+1 filled dots of five; e.g. the third row, i = 2, has 3 filled and 2
        // empty.
        EXPECT_EQ(harness.findAll(QStringLiteral("filledDot"), levels[i]).size(), i + 1);
        EXPECT_EQ(harness.findAll(QStringLiteral("emptyDot"), levels[i]).size(), 4 - i);
        EXPECT_EQ(harness.item(QStringLiteral("filledDot"), levels[i])->width(), 8);
        // The descriptions line up 60 plus the row's spacing from the dots' start.
        EXPECT_EQ(sceneRect(harness.item(QStringLiteral("boostInfoDescription"), levels[i])).left() -
                      sceneRect(harness.item(QStringLiteral("boostInfoDots"), levels[i])).left(),
                  68);
    }
}

TEST_F(VocabularySettingsViewTest, RowsShowTheirButtonsUnderThePointerAndChipsAndSearchFilter)
{
    ASSERT_NE(openPage(), nullptr);
    QQuickItem* api = rowOf("API");
    // Scrolled first so the row's centre is inside the window when the pointer goes there.
    scrollTo(api);
    harness.hover(api);
    const QQuickItem* actions = harness.item(QStringLiteral("rowActions"), api);
    ASSERT_TRUE(harness.waitFor([&] { return actions->isVisible(); }));
    // The hovered row's background is the appearance gray at 5% opacity.
    EXPECT_EQ(colourOf(QStringLiteral("rowBackground"), api),
              DesignColors::withOpacity(SettingsAppearance::gray(), 0.05));
    harness.screenshot(QStringLiteral("VocabularySettings"), QStringLiteral("hovered-row"));

    // Delete asks nothing.
    harness.click(harness.item(QStringLiteral("deleteButton"), api));
    // An empty list would also lack the term, so the wait also requires rows to be shown again.
    ASSERT_TRUE(harness.waitFor([&] { return !shownTerms().contains("API") && !shownTerms().isEmpty(); }));
    EXPECT_EQ(textOf(QStringLiteral("cardTitle"), harness.item(QStringLiteral("termsCard"))), "Terms (5)");
    rest();
    // Back to the top so the chips are inside the window for the clicks below.
    harness.item(QStringLiteral("pageArea"))->setProperty("contentY", 0);

    // Technical, then a search within it.
    QQuickItem* technical = harness.item(QStringLiteral("categoryChip3"));
    harness.click(technical);
    // The chip counted three before the delete; two remain.
    EXPECT_EQ(shownTerms(), (QStringList{"GitHub", "Kubernetes"}));
    EXPECT_EQ(colourOf(QStringLiteral("chipLabel"), technical), SettingsAppearance::white());
    harness.click(harness.item(QStringLiteral("searchField"), harness.item(QStringLiteral("vocabularySearch"))));
    // Search narrows within the chosen category; the card title counts what is shown, while the
    // All badge counts the whole list, now 5.
    harness.typeText(QStringLiteral("hub"));
    EXPECT_EQ(shownTerms(), QStringList{"GitHub"});
    EXPECT_EQ(textOf(QStringLiteral("cardTitle"), harness.item(QStringLiteral("termsCard"))), "Terms (1)");
    EXPECT_EQ(textOf(QStringLiteral("chipBadge"), harness.item(QStringLiteral("categoryChip0"))), "5");
    rest();
    harness.wait(350);
    harness.screenshot(QStringLiteral("VocabularySettings"), QStringLiteral("filtered"));

    // One more character matches no term, which brings up the empty state.
    harness.typeText(QStringLiteral("x"));
    EXPECT_TRUE(shownTerms().isEmpty());
    EXPECT_TRUE(harness.item(QStringLiteral("emptyState"))->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("emptyText")), "No matching terms");
    harness.wait(350);
    harness.screenshot(QStringLiteral("VocabularySettings"), QStringLiteral("no-match"));
    // The empty state stands in the middle of the card.
    const QRectF terms = sceneRect(harness.item(QStringLiteral("termsCard")));
    const QQuickItem* emptyText = harness.item(QStringLiteral("emptyText"));
    // Within half a pixel of the card's centre.
    EXPECT_NEAR(sceneRect(emptyText).center().x(), terms.center().x(), 0.5);
    EXPECT_EQ(emptyText->property("horizontalAlignment").toInt(), Qt::AlignHCenter);
    EXPECT_NEAR(sceneRect(harness.item(QStringLiteral("emptySymbol"))).center().x(), terms.center().x(), 0.5);

    // Hovering a chip that is not selected darkens its gray.
    QQuickItem* person = harness.item(QStringLiteral("categoryChip1"));
    harness.hover(person);
    // The chip's colour changes through the event loop, so it is awaited rather than read at once.
    ASSERT_TRUE(harness.waitFor([&] {
        return colourOf(QStringLiteral("chipBackground"), person) ==
               DesignColors::withOpacity(SettingsAppearance::gray(), 0.15);
    }));
}

TEST_F(VocabularySettingsViewTest, TheAddSheetIsAWindowOfItsOwnThatAddsTheTerm)
{
    ASSERT_NE(openPage(), nullptr);
    harness.click(harness.item(QStringLiteral("addVocabularyButton")));
    // The sheet is a window of its own, so it is looked up among the top-level windows after the
    // click.
    ASSERT_TRUE(harness.waitFor([] { return sheetShown("addVocabularySheet"); }));
    QQuickWindow* sheet = sheetWindow("addVocabularySheet");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_EQ(sheet->size(), QSize(450, 520));
    // Transient for the settings window and window-modal, so it belongs to that window and blocks
    // only it.
    EXPECT_EQ(sheet->transientParent(), harness.window());
    EXPECT_EQ(sheet->modality(), Qt::WindowModal);
    const QQuickItem* content = sheet->contentItem();
    EXPECT_EQ(textOf(QStringLiteral("sheetTitle"), content), "New Vocabulary");
    EXPECT_EQ(textOf(QStringLiteral("placeholder"), harness.item(QStringLiteral("termField"), content)),
              "e.g., Kubernetes");
    EXPECT_EQ(textOf(QStringLiteral("placeholder"), harness.item(QStringLiteral("synonymsField"), content)),
              "e.g., K8s, k8s (comma separated)");
    EXPECT_EQ(textOf(QStringLiteral("fieldLabel"), harness.item(QStringLiteral("synonymsGroup"), content)),
              "Synonyms (optional)");
    EXPECT_EQ(textOf(QStringLiteral("boostCaption"), content), "Higher boost = higher recognition priority");
    EXPECT_EQ(textOf(QStringLiteral("synonymsHelp"), content), "Alternative ways this term might be spoken");
    // A new term starts at boost 2.
    EXPECT_EQ(textOf(QStringLiteral("boostNumber"), content), "2");
    QQuickItem* save = harness.item(QStringLiteral("sheetSaveButton"), content);
    EXPECT_EQ(textOf(QStringLiteral("sheetButtonText"), save), "Add Vocabulary");
    // While the term field is empty, Save is disabled and gray.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(colourOf(QStringLiteral("sheetButtonBackground"), save), SettingsAppearance::gray());
    // Everything fits: the footer ends at the window's bottom and the form needs no scrolling.
    EXPECT_EQ(sceneRect(harness.item(QStringLiteral("sheetFooter"), content)).bottom(), 520);
    const QQuickItem* body = harness.item(QStringLiteral("sheetFormArea"), content);
    // A contentHeight no larger than the height means the form area has nothing to scroll.
    EXPECT_LE(body->property("contentHeight").toReal(), body->height());
    // No category is chosen at first: each of the five choices has the light gray background.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(colourOf(QStringLiteral("categoryChoiceBackground"),
                           harness.item(QStringLiteral("categoryChoice%1").arg(i), content)),
                  DesignColors::withOpacity(SettingsAppearance::gray(), 0.1));
    harness.wait(100);
    screenshotOf(sheet, QStringLiteral("add-empty"));

    // The term field has the keyboard; a chip, the slider's right end and the synonyms.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    typeIn(sheet, QStringLiteral("Sondrel"));
    clickIn(sheet, harness.item(QStringLiteral("categoryChoice4"), content));
    const QQuickItem* slider = harness.item(QStringLiteral("boostSlider"), content);
    // Two pixels in from the slider's right end picks its highest value, 5, as boostNumber then
    // shows.
    QTest::mouseClick(sheet, Qt::LeftButton, {},
                      slider->mapToScene(QPointF(slider->width() - 2, slider->height() / 2)).toPoint());
    clickIn(sheet, harness.item(QStringLiteral("synonymsField"), content));
    typeIn(sheet, QStringLiteral("Sondrell, sondrel app"));
    EXPECT_EQ(textOf(QStringLiteral("boostNumber"), content), "5");
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(colourOf(QStringLiteral("sheetButtonBackground"), save), DesignColors::primary());
    EXPECT_EQ(
        colourOf(QStringLiteral("categoryChoiceBackground"), harness.item(QStringLiteral("categoryChoice4"), content)),
        DesignColors::primary());
    harness.wait(100);
    screenshotOf(sheet, QStringLiteral("add-filled"));

    clickIn(sheet, save);
    // Saving closes the sheet; then the new term appears with its synonyms, its category and five
    // filled dots.
    ASSERT_TRUE(harness.waitFor([] { return !sheetShown("addVocabularySheet"); }));
    ASSERT_TRUE(harness.waitFor([&] { return shownTerms().contains("Sondrel"); }));
    EXPECT_EQ(textOf(QStringLiteral("synonymsText"), rowOf("Sondrel")), "Synonyms: Sondrell, sondrel app");
    EXPECT_EQ(textOf(QStringLiteral("categoryText"), rowOf("Sondrel")), "other");
    EXPECT_EQ(harness.findAll(QStringLiteral("filledDot"), rowOf("Sondrel")).size(), 5);
}

// Escape and the window's own close button are Cancel: the sheet goes and nothing is stored.
TEST_F(VocabularySettingsViewTest, TheEditSheetStartsFromTheTermAndEscapeOrClosingItCancels)
{
    ASSERT_NE(openPage(), nullptr);
    QQuickItem* kubernetes = rowOf("Kubernetes");
    scrollTo(kubernetes);
    harness.hover(kubernetes);
    // The edit button only shows while the row is hovered, so it is awaited before the click.
    ASSERT_TRUE(harness.waitFor([&] { return harness.item(QStringLiteral("editButton"), kubernetes)->isVisible(); }));
    harness.click(harness.item(QStringLiteral("editButton"), kubernetes));
    ASSERT_TRUE(harness.waitFor([] { return sheetShown("editVocabularySheet"); }));
    QQuickWindow* sheet = sheetWindow("editVocabularySheet");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    const QQuickItem* content = sheet->contentItem();
    EXPECT_EQ(textOf(QStringLiteral("sheetTitle"), content), "Edit Vocabulary");
    EXPECT_EQ(harness.item(QStringLiteral("termField"), content)->property("text").toString(), "Kubernetes");
    // The sheet starts from the stored term: its synonyms joined with a comma and a space, and its
    // category chosen as the third choice.
    EXPECT_EQ(harness.item(QStringLiteral("synonymsField"), content)->property("text").toString(), "K8s, k8s");
    EXPECT_EQ(textOf(QStringLiteral("fieldLabel"), harness.item(QStringLiteral("synonymsGroup"), content)), "Synonyms");
    // The help texts shown for a new term are hidden while editing.
    EXPECT_FALSE(harness.item(QStringLiteral("boostCaption"), content)->isVisible());
    EXPECT_FALSE(harness.item(QStringLiteral("synonymsHelp"), content)->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("boostNumber"), content), "3");
    EXPECT_EQ(textOf(QStringLiteral("sheetButtonText"), harness.item(QStringLiteral("sheetSaveButton"), content)),
              "Save Changes");
    EXPECT_EQ(
        colourOf(QStringLiteral("categoryChoiceBackground"), harness.item(QStringLiteral("categoryChoice2"), content)),
        DesignColors::primary());
    harness.wait(100);
    screenshotOf(sheet, QStringLiteral("edit"));

    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    // Typed text goes into the focused term field, and Escape then discards it.
    typeIn(sheet, QStringLiteral(" typed"));
    QTest::keyClick(sheet, Qt::Key_Escape);
    ASSERT_TRUE(harness.waitFor([] { return !sheetShown("editVocabularySheet"); }));

    rest();
    // The row is looked up again after the sheet has closed rather than reusing the earlier
    // pointer.
    harness.hover(kubernetes = rowOf("Kubernetes"));
    ASSERT_TRUE(harness.waitFor([&] { return harness.item(QStringLiteral("editButton"), kubernetes)->isVisible(); }));
    harness.click(harness.item(QStringLiteral("editButton"), kubernetes));
    ASSERT_TRUE(harness.waitFor([] { return sheetShown("editVocabularySheet"); }));
    sheet = sheetWindow("editVocabularySheet");
    // A second sheet begins from the stored term, not from the cancelled sheet's edits.
    EXPECT_EQ(harness.item(QStringLiteral("termField"), sheet->contentItem())->property("text").toString(),
              "Kubernetes")
        << "what was typed before went with the cancelled sheet";
    // Closing through the window itself is the second way to cancel.
    sheet->close();
    ASSERT_TRUE(harness.waitFor([] { return !sheetShown("editVocabularySheet"); }));

    harness.wait(100);
    EXPECT_EQ(shownTerms().size(), 6);
    // The store is checked as well as the view: its sixth entry still holds the unedited term.
    EXPECT_EQ(database().getVocabulary().value(5).term, "Kubernetes");
}

TEST_F(VocabularySettingsViewTest, TheMenuExportsAndTheAlertReportsIt)
{
    ASSERT_NE(openPage(), nullptr);
    harness.click(harness.item(QStringLiteral("fileMenuButton")));
    QQuickItem* exportItem = nullptr;
    // The menu is a pop-up beside the view, so overWindow searches every child of the content
    // item.
    ASSERT_TRUE(harness.waitFor([&] {
        exportItem = overWindow(QStringLiteral("exportMenuItem"));
        return exportItem && exportItem->isVisible();
    }));
    harness.wait(100);
    harness.screenshot(QStringLiteral("VocabularySettings"), QStringLiteral("menu"));

    // The file panel will answer with this path, so the export writes into the scratch folder.
    panels.answer = m_dir.filePath(QStringLiteral("vocabulary.json"));
    harness.click(exportItem);
    QQuickItem* message = nullptr;
    ASSERT_TRUE(harness.waitFor([&] {
        message = overWindow(QStringLiteral("exportAlertMessage"));
        // Full opacity means the alert has finished appearing before its text is read and the
        // screenshot taken.
        return message && message->isVisible() && message->opacity() == 1;
    }));
    EXPECT_EQ(message->property("text").toString(), "Vocabulary exported successfully!");
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("vocabulary.json"))));
    ASSERT_EQ(panels.requests.size(), 1);
    // One panel was opened, proposing the export's default file name.
    EXPECT_EQ(panels.requests[0].proposedName, "vocabulary_export.json");
    harness.wait(200);
    harness.screenshot(QStringLiteral("VocabularySettings"), QStringLiteral("export-alert"));

    // The OK button and the title are searched under the message's parent, the alert's content.
    QQuickItem* alertOK = harness.item(QStringLiteral("exportAlertOK"), message->parentItem());
    EXPECT_EQ(textOf(QStringLiteral("exportAlertTitle"), message->parentItem()), "Export");
    harness.click(alertOK);
    ASSERT_TRUE(harness.waitFor([&] { return !message->isVisible(); }));
}

// The settings window closed while a sheet is open takes the sheet with it, quietly.
TEST_F(VocabularySettingsViewTest, ASheetGoesWithThePage)
{
    ASSERT_NE(openPage(), nullptr);
    harness.click(harness.item(QStringLiteral("addVocabularyButton")));
    ASSERT_TRUE(harness.waitFor([] { return sheetShown("addVocabularySheet"); }));
    // QPointer turns null when the sheet window is deleted, which a raw pointer could not show.
    QPointer<QQuickWindow> sheet = sheetWindow("addVocabularySheet");
    // Deletes the settings view and its window while the sheet is still open.
    harness.unload();
    ASSERT_TRUE(harness.waitFor([&] { return sheet.isNull() || !sheet->isVisible(); }));
    // A short wait lets a deferred deletion run before the pointer is checked.
    harness.wait(50);
    EXPECT_TRUE(sheet.isNull());
}

// The mend: a term already stored keeps the sheet open with what was typed and a message under the
// term.
TEST_F(VocabularySettingsViewTest, ATermAlreadyStoredKeepsTheSheetOpenWithAMessage)
{
    ASSERT_NE(openPage(), nullptr);
    harness.click(harness.item(QStringLiteral("addVocabularyButton")));
    ASSERT_TRUE(harness.waitFor([] { return sheetShown("addVocabularySheet"); }));
    QQuickWindow* sheet = sheetWindow("addVocabularySheet");
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    const QQuickItem* content = sheet->contentItem();
    // The term field has the focus when the sheet opens, so typing at once goes into it.
    ASSERT_TRUE(harness.waitFor([&] { return harness.item(QStringLiteral("termField"), content)->hasActiveFocus(); }));
    typeIn(sheet, QStringLiteral("API"));
    clickIn(sheet, harness.item(QStringLiteral("synonymsField"), content));
    typeIn(sheet, QStringLiteral("rest"));
    // Asserted before saving so the term typed is exactly the seeded one.
    ASSERT_EQ(harness.item(QStringLiteral("termField"), content)->property("text").toString(), "API");
    clickIn(sheet, harness.item(QStringLiteral("sheetSaveButton"), content));
    // No close is awaited, because the sheet is meant to stay; a fixed wait gives the save time to
    // answer.
    harness.wait(200);
    screenshotOf(sheet, QStringLiteral("add-duplicate"));

    EXPECT_TRUE(sheetShown("addVocabularySheet"));
    const QQuickItem* message = harness.item(QStringLiteral("saveError"), content);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->property("text").toString(), "This term is already in your vocabulary");
    // The message sits below the term field.
    EXPECT_GT(sceneRect(message).top(), sceneRect(harness.item(QStringLiteral("termField"), content)).bottom());
    // What was typed stays in the fields.
    EXPECT_EQ(harness.item(QStringLiteral("synonymsField"), content)->property("text").toString(), "rest");
    clickIn(sheet, harness.item(QStringLiteral("sheetCancelButton"), content));
    ASSERT_TRUE(harness.waitFor([] { return !sheetShown("addVocabularySheet"); }));
}

// The mend: a long term or category, in any script, ends in an ellipsis and the row's buttons stay
// inside the window, where a click reaches them.
TEST_F(VocabularySettingsViewTest, LongTextsEndInAnEllipsisAndTheButtonsStayReachable)
{
    // 200 wide characters with no break, far wider than a row.
    const QString latin = QString(u'W').repeated(200);
    // A run of non-Latin characters repeated 22 times, so no script fits either.
    const QString cjk = QString::fromUtf16(u"\u8bed\u97f3\u8f93\u5165\u7684\u5feb\u6377\u77ed\u8bed").repeated(22);
    // Each string fills the first two arguments and the synonym list, so every text of the row
    // overflows; both are seeded before the page opens so its list loads them.
    database().addVocabulary(latin, latin, 3, {latin});
    database().addVocabulary(cjk, cjk, 2, {cjk});
    ASSERT_NE(openPage(), nullptr);
    const qreal windowWidth = harness.window()->width();

    for (const QString& term : {latin, cjk}) {
        QQuickItem* row = rowOf(term);
        ASSERT_NE(row, nullptr);
        scrollTo(row);
        harness.hover(row);
        QQuickItem* pencil = harness.item(QStringLiteral("editButton"), row);
        QQuickItem* trash = harness.item(QStringLiteral("deleteButton"), row);
        ASSERT_TRUE(harness.waitFor([&] { return pencil->isVisible(); }));
        harness.wait(50);
        if (term == latin)
            harness.screenshot(QStringLiteral("VocabularySettings"), QStringLiteral("long-text"));
        // Both texts report truncated, ending in an ellipsis rather than widening the row.
        EXPECT_TRUE(harness.item(QStringLiteral("termText"), row)->property("truncated").toBool());
        EXPECT_TRUE(harness.item(QStringLiteral("categoryText"), row)->property("truncated").toBool());
        // The badge ends before the boost dots, which end before the pencil.
        EXPECT_LE(sceneRect(harness.item(QStringLiteral("categoryBadge"), row)).right(),
                  sceneRect(harness.item(QStringLiteral("boostDots"), row)).left());
        for (const QQuickItem* button : {pencil, trash}) {
            // The buttons keep their natural width rather than being squeezed by the long text.
            EXPECT_EQ(button->width(), button->implicitWidth());
            EXPECT_GE(sceneRect(button).left(), 0);
            EXPECT_LE(sceneRect(button).right(), windowWidth - 20) << "inside the card";
        }
        EXPECT_LE(sceneRect(harness.item(QStringLiteral("boostDots"), row)).right(), sceneRect(pencil).left());

        harness.click(pencil);
        ASSERT_TRUE(harness.waitFor([] { return sheetShown("editVocabularySheet"); }));
        QQuickWindow* sheet = sheetWindow("editVocabularySheet");
        // The sheet opens with the whole term, not the shortened text.
        EXPECT_EQ(harness.item(QStringLiteral("termField"), sheet->contentItem())->property("text").toString(), term);
        clickIn(sheet, harness.item(QStringLiteral("sheetCancelButton"), sheet->contentItem()));
        ASSERT_TRUE(harness.waitFor([] { return !sheetShown("editVocabularySheet"); }));
    }
}

// The mend: the last chip, "Other", lies beyond the card's edge; a vertical wheel and the keyboard bring
// it into view, a fade shows while more lies beyond, and it filters.
TEST_F(VocabularySettingsViewTest, TheChipRowScrollsByWheelAndKeyboardToOther)
{
    // Gives the Person and Other chips badges, which widen the row, and makes this the only term
    // the Other filter shows.
    database().addVocabulary("Rust", "other", 2, {});
    database().addVocabulary("Ada", "person", 2, {});
    ASSERT_NE(openPage(), nullptr);
    QQuickItem* scroll = harness.item(QStringLiteral("categoryScroll"));
    QQuickItem* other = harness.item(QStringLiteral("categoryChip5"));
    // A chip is in view when it lies wholly inside the scroll area's scene rectangle.
    const auto inView = [&](const QQuickItem* chip) {
        const QRectF shown = sceneRect(scroll);
        return sceneRect(chip).left() >= shown.left() && sceneRect(chip).right() <= shown.right();
    };
    ASSERT_FALSE(inView(other)) << "the row is wider than its card";
    // The trailing fade shows while chips lie beyond the right edge, and the leading one only once
    // the row has moved from its start.
    EXPECT_TRUE(harness.item(QStringLiteral("categoryFadeTrailing"))->isVisible());
    EXPECT_FALSE(harness.item(QStringLiteral("categoryFadeLeading"))->isVisible());
    harness.screenshot(QStringLiteral("VocabularySettings"), QStringLiteral("chips-start"));

    // A vertical wheel (down) moves the row to its end.
    const QPoint at = harness.centreOf(scroll).toPoint();
    // Each notch is waited out by what it moved, not by the clock, so that a loaded machine reads the same.
    for (int i = 0; i < 10 && !inView(other); ++i) {
        const qreal before = scroll->property("contentX").toReal();
        // One notch down on a vertical wheel, an angle delta of -120 with no pixel delta, which
        // the row turns into horizontal movement.
        QWheelEvent wheel(at, harness.window()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Sent to the window so it reaches the item under the point, as a real wheel event would.
        QGuiApplication::sendEvent(harness.window(), &wheel);
        // Each notch must move the row; one that does not fails at once instead of looping to the
        // limit of ten.
        ASSERT_TRUE(harness.waitFor([&] { return scroll->property("contentX").toReal() > before; }));
    }
    ASSERT_TRUE(harness.waitFor([&] { return inView(other); }));
    EXPECT_FALSE(harness.item(QStringLiteral("categoryFadeTrailing"))->isVisible());
    EXPECT_TRUE(harness.item(QStringLiteral("categoryFadeLeading"))->isVisible());
    harness.wait(50);
    harness.screenshot(QStringLiteral("VocabularySettings"), QStringLiteral("chips-end"));
    harness.click(other);
    // Choosing Other shows only its single term.
    ASSERT_TRUE(harness.waitFor([&] { return shownTerms() == QStringList{"Rust"}; }));

    // By keyboard: from the first chip the arrows go on and keep the chip in view; Space chooses it.
    scroll->setProperty("contentX", 0);
    ASSERT_TRUE(harness.waitFor([&] { return !inView(other); }));
    // All is chosen again so that choosing Other by keyboard visibly changes the list.
    harness.click(harness.item(QStringLiteral("categoryChip0")));
    ASSERT_TRUE(harness.waitFor([&] { return shownTerms().size() > 1; }));
    // Focused as if by Tab, so the chips take the arrow keys.
    harness.item(QStringLiteral("categoryChip0"))->forceActiveFocus(Qt::TabFocusReason);
    // Five presses of Right from chip 0 reach chip 5, Other.
    for (int i = 0; i < 5; ++i)
        harness.pressKey(Qt::Key_Right);
    EXPECT_TRUE(other->hasActiveFocus());
    EXPECT_TRUE(harness.waitFor([&] { return inView(other); }));
    harness.pressKey(Qt::Key_Space);
    EXPECT_TRUE(harness.waitFor([&] { return shownTerms() == QStringList{"Rust"}; }));
}

// The mend: a file that cannot be imported is told in plain words, not in the parser's.
TEST_F(VocabularySettingsViewTest, AFailedImportSaysWhatIsWrongInPlainWords)
{
    ASSERT_NE(openPage(), nullptr);
    const QString file = m_dir.filePath(QStringLiteral("notes.json"));
    {
        QFile notes(file);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        // The third item has no term while the first two are valid, so the message must single out
        // item 3, counted from one.
        notes.write(R"({"exportedAt": "2025-01-31T09:05:00Z", "version": 1,
                        "vocabulary": [{"term": "a", "boost": 2, "synonyms": []},
                                       {"term": "b", "boost": 2, "synonyms": []}, {"boost": 2, "synonyms": []}]})");
    }
    panels.answer = file;
    harness.click(harness.item(QStringLiteral("fileMenuButton")));
    QQuickItem* importItem = nullptr;
    ASSERT_TRUE(harness.waitFor([&] {
        importItem = overWindow(QStringLiteral("importMenuItem"));
        return importItem && importItem->isVisible();
    }));
    // The menu lays its rows out once it is shown.
    harness.wait(100);
    harness.click(importItem);
    QQuickItem* message = nullptr;
    ASSERT_TRUE(harness.waitFor([&] {
        // The import's result comes in the same alert that export uses.
        message = overWindow(QStringLiteral("exportAlertMessage"));
        return message && message->isVisible() && message->opacity() == 1;
    }));
    // The plain message names the item by its position, counted from 1.
    EXPECT_EQ(message->property("text").toString(), "Import failed: Item 3 has no term");
    harness.wait(200);
    harness.screenshot(QStringLiteral("VocabularySettings"), QStringLiteral("import-failed-alert"));
    harness.click(harness.item(QStringLiteral("exportAlertOK"), message->parentItem()));
}
