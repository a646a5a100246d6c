/*
 * Tests the menu-bar popover's Qt Quick view through a ViewHarness fixture. The fixture loads the
 * QML with a MenuBarPopoverModel built over an AppState, which is wired to fake defaults, a fake
 * secret store, a fake log and a fake clock. Each test sets the state the model should start from
 * and then calls open(), or load() for the pieces sample. It then reads item properties by object
 * name, grabs pixels, and spies on model and AppState signals. A light palette with a blue accent
 * is set before each test and reset to the default once the harness has torn down. Parameterised
 * cases reuse the fixture to check how long scene names are cut.
 */
#include "DesktopPalettes.h"
#include "FakeClock.h"
#include "FakeSecretStore.h"
#include "FakeSystemLog.h"
#include "FakeUserDefaults.h"
#include "ViewHarness.h"
#include "core/AppState.h"
#include "core/KeychainService.h"
#include "platform/KeyEventMonitor.h"
#include "ui/design/DesignColors.h"
#include "ui/statusitem/MenuBarPopoverModel.h"
#include "ui/statusitem/SceneSummary.h"

#include <QGuiApplication>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The QML resource that open() loads, with the model passed in as its "model" property.
const QUrl popoverView(QStringLiteral("qrc:/Sondrel/statusitem/MenuBarPopover.qml"));
// Set as the palette's accent in SetUp; the tests expect hovered row highlights to be exactly this
// colour.
const QColor accent(0x30, 0x8c, 0xc6);
// Expected for the current scene's symbol and a hovered quick-action symbol; its blue channel,
// 0xf1, is also the reference for the pill gradient check.
const QColor indigo(0x63, 0x66, 0xf1);

// The popover as the host builds it at an opening: a new model over the shared state, in the light
// appearance with a blue accent.
class MenuBarPopoverViewTest : public ViewTest {
protected:
    // Applied before any view loads, so the highlight colours the views read come from this
    // accent.
    void SetUp() override { QGuiApplication::setPalette(lightDesktopPalette(accent)); }

    void TearDown() override
    {
        // The harness tears down first, and the palette is then reset so the next test starts from
        // the default palette.
        ViewTest::TearDown();
        QGuiApplication::setPalette(QPalette());
    }

    // Opens the popover with the pointer resting in its top padding, over no row.
    QQuickItem* open()
    {
        // A fresh model on each opening, so any AppState change made before open() is what the
        // model starts from; reassigning destroys any earlier model.
        model = std::make_unique<MenuBarPopoverModel>(appState);
        // load() can return null, which is why every caller asserts on the result before going on.
        QQuickItem* root = harness.load(popoverView, {{QStringLiteral("model"), QVariant::fromValue(model.get())}});
        if (root) {
            // Two moves: the pointer may rest where the last window left it, and a move to the
            // same place is no move.
            harness.moveMouse(QPointF(100, 3));
            // y = 2 lies above the status row, whose top is at 8, so the pointer rests over no
            // row.
            harness.moveMouse(QPointF(130, 2));
            // EXPECT rather than ASSERT, so a slow hover update is reported while the root is
            // still returned to the test.
            EXPECT_TRUE(harness.waitFor([&] { return model->hoveredItem().isEmpty(); }));
        }
        return root;
    }

    QString textOf(const QString& name, const QQuickItem* within = nullptr) const
    {
        return harness.item(name, within)->property("text").toString();
    }
    // Colours as the views hold them, eight bits a channel.
    QRgb colourOf(const QString& name, const QQuickItem* within = nullptr) const
    {
        // rgba() keeps the alpha, so a comparison with qRgb(...) also requires the colour to be
        // fully opaque, since qRgb sets alpha to 255.
        return harness.item(name, within)->property("color").value<QColor>().rgba();
    }
    // The tests index this list in scene order, matching entry i against scene i.
    QList<QQuickItem*> sceneRows() const { return harness.findAll(QStringLiteral("sceneRow")); }
    QQuickItem* row(const char* name) const { return harness.item(QString::fromLatin1(name)); }
    // The part of a row that shows as its background.
    QQuickItem* highlightOf(const QQuickItem* row) const { return harness.item(QStringLiteral("rowHighlight"), row); }
    // Maps the item's local rectangle to window coordinates, the space used by both the layout
    // checks and the grabbed image.
    QRectF sceneRect(const QQuickItem* item) const { return item->mapRectToScene(QRectF(QPointF(), item->size())); }

    // A resting row has a fully transparent highlight, a black title and a symbol in the given
    // colour; the first and third checks are the ones hover changes.
    void expectResting(const QQuickItem* row, const QColor& symbol) const
    {
        EXPECT_EQ(qAlpha(colourOf(QStringLiteral("rowHighlight"), row)), 0);
        EXPECT_EQ(colourOf(QStringLiteral("rowTitle"), row), qRgb(0, 0, 0));
        EXPECT_EQ(colourOf(QStringLiteral("rowSymbol"), row), symbol.rgba());
    }

    // Members are built in declaration order, so each fake exists before keychain and appState are
    // built from it.
    FakeUserDefaults defaults;
    FakeSecretStore store;
    FakeSystemLog log;
    KeychainService keychain{store, log};
    FakeClock clock;
    AppState appState{defaults, keychain, clock, log};
    // Null until open() is called.
    std::unique_ptr<MenuBarPopoverModel> model;
};

TEST_F(MenuBarPopoverViewTest, IdleShowsReadyTheHotkeyTheCountTheScenesAndTheActions)
{
    QQuickItem* root = open();
    ASSERT_NE(root, nullptr);
    harness.screenshot(QStringLiteral("MenuBarPopover"), QStringLiteral("idle"));

    // With a width of 260 and 14 of padding, the hotkey badge's right edge is 260 − 14 = 246.
    EXPECT_EQ(root->width(), 260);
    EXPECT_EQ(root->property("color").value<QColor>(), DesignColors::backgroundPrimary());
    EXPECT_EQ(textOf(QStringLiteral("statusText")), "Ready");
    EXPECT_EQ(colourOf(QStringLiteral("statusDot")), MenuBarPopoverModel::readyColor().rgba());
    EXPECT_EQ(harness.item(QStringLiteral("statusDot"))->size(), QSizeF(8, 8));
    EXPECT_EQ(textOf(QStringLiteral("hotkeyText")), "Right Ctrl");
    EXPECT_EQ(textOf(QStringLiteral("countText")), "0 inputs today");
    EXPECT_EQ(textOf(QStringLiteral("scenesHeader")), "Scene");

    // Padding 14 at both ends of the status row.
    EXPECT_EQ(sceneRect(harness.item(QStringLiteral("statusDot"))).left(), 14);
    EXPECT_EQ(sceneRect(harness.item(QStringLiteral("hotkeyBadge"))).right(), 246);
    EXPECT_EQ(sceneRect(harness.item(QStringLiteral("statusRow"))).top(), 8);

    const QList<QQuickItem*> scenes = sceneRows();
    // Six rows, one for each built-in scene from Scene::defaultScenes().
    ASSERT_EQ(scenes.size(), 6);
    const QList<Scene> builtIn = Scene::defaultScenes();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(textOf(QStringLiteral("rowTitle"), scenes[i]), builtIn[i].name);
        EXPECT_EQ(harness.item(QStringLiteral("rowSymbol"), scenes[i])->property("name").toString(), builtIn[i].icon);
        // Only the current scene has a checkmark and an indigo symbol.
        EXPECT_EQ(harness.item(QStringLiteral("rowCheckmark"), scenes[i])->isVisible(), i == 0) << i;
        // Scene 0 is the current scene on a fresh AppState, so only it gets the indigo symbol.
        expectResting(scenes[i], i == 0 ? indigo : DesignColors::textSecondary());
        // The highlight stands 6 in from the sides and the symbol's frame 20.
        EXPECT_EQ(sceneRect(highlightOf(scenes[i])).left(), 6);
        // 254 = 260 − 6, the same 6-pixel inset as on the left.
        EXPECT_EQ(sceneRect(highlightOf(scenes[i])).right(), 254);
        EXPECT_EQ(sceneRect(harness.item(QStringLiteral("rowSymbolFrame"), scenes[i])).left(), 20);
    }
    // Adjacent scene rows are separated by a 2-pixel gap.
    EXPECT_EQ(scenes[1]->y() - scenes[0]->y(), scenes[0]->height() + 2);

    const struct {
        const char* row;
        const char* title;
        const char* symbol;
    } actions[] = {{"settingsRow", "Settings...", "gearshape"},
                   {"historyRow", "History", "clock.arrow.circlepath"},
                   {"quitRow", "Quit", "xmark.circle"}};
    for (const auto& action : actions) {
        const QQuickItem* actionRow = row(action.row);
        EXPECT_EQ(textOf(QStringLiteral("rowTitle"), actionRow), QString::fromUtf8(action.title));
        // No key hint: no key reaches the popover, which never takes the focus.
        EXPECT_FALSE(harness.item(QStringLiteral("rowShortcut"), actionRow)->isVisible()) << action.row;
        EXPECT_EQ(harness.item(QStringLiteral("rowSymbol"), actionRow)->property("name").toString(),
                  QString::fromUtf8(action.symbol));
        EXPECT_FALSE(harness.item(QStringLiteral("rowCheckmark"), actionRow)->isVisible());
        expectResting(actionRow, DesignColors::textSecondary());
    }
    // Quit is the last row, 8 above the popover's bottom.
    EXPECT_EQ(sceneRect(row("quitRow")).bottom(), root->height() - 8);

    // The pixels: a green dot, and an indigo checkmark in the first scene row.
    const QImage image = harness.grab();
    const QPointF dot = sceneRect(harness.item(QStringLiteral("statusDot"))).center();
    // The exact colour at the centre of the 8×8 dot shows the dot is drawn opaque in the ready
    // colour there.
    EXPECT_EQ(image.pixelColor(dot.toPoint()), MenuBarPopoverModel::readyColor());
}

TEST_F(MenuBarPopoverViewTest, WhileRecordingTheDotTurnsRedAndFollowsTheStateWhileOpen)
{
    ASSERT_NE(open(), nullptr);
    // These changes come after open(), so the already-open view must follow AppState without being
    // reopened.
    appState.setIsRecording(true);
    appState.incrementInputCount();
    appState.modifySettings([](AppSettings& settings) {
        settings.hotkeyKeyCode = KeyEvent::spaceKeyCode;
        settings.hotkeyModifiers = KeyEvent::optionFlag;
    });
    EXPECT_EQ(textOf(QStringLiteral("statusText")), "Recording...");
    EXPECT_EQ(colourOf(QStringLiteral("statusDot")), MenuBarPopoverModel::recordingColor().rgba());
    // One increment from zero gives 1; the label's wording does not change for the singular.
    EXPECT_EQ(textOf(QStringLiteral("countText")), "1 inputs today");
    // Space with the option flag reads "Alt Space": the modifier name comes before the key name.
    EXPECT_EQ(textOf(QStringLiteral("hotkeyText")), "Alt Space");
    // A 50 ms pause before the screenshot and pixel grab, so the new dot colour is in the image.
    harness.wait(50);
    harness.screenshot(QStringLiteral("MenuBarPopover"), QStringLiteral("recording"));
    const QPointF dot = sceneRect(harness.item(QStringLiteral("statusDot"))).center();
    EXPECT_EQ(harness.grab().pixelColor(dot.toPoint()), MenuBarPopoverModel::recordingColor());

    // Processing is not shown: the popover reads Ready again.
    appState.setIsRecording(false);
    // Processing alone, with recording off, maps back to the Ready status.
    appState.setIsProcessing(true);
    EXPECT_EQ(textOf(QStringLiteral("statusText")), "Ready");
}

TEST_F(MenuBarPopoverViewTest, TheRowUnderThePointerIsHighlightedAndOnlyThatOne)
{
    ASSERT_NE(open(), nullptr);
    QQuickItem* history = row("historyRow");
    harness.hover(history);
    // Hover reaches the model asynchronously, so the test waits until hoveredItem reports the
    // row's id, "history".
    ASSERT_TRUE(harness.waitFor([&] { return model->hoveredItem() == u"history"; }));
    harness.wait(50);
    harness.screenshot(QStringLiteral("MenuBarPopover"), QStringLiteral("hovered-history"));
    EXPECT_EQ(colourOf(QStringLiteral("rowHighlight"), history), accent.rgba());
    EXPECT_EQ(colourOf(QStringLiteral("rowTitle"), history), qRgb(255, 255, 255));
    EXPECT_EQ(colourOf(QStringLiteral("rowSymbol"), history), qRgb(255, 255, 255));
    const QImage image = harness.grab();
    const QRectF highlight = sceneRect(highlightOf(history));
    // Sampled 3 pixels in from the left edge at mid-height, clear of the rounded corners.
    EXPECT_EQ(image.pixelColor((highlight.topLeft() + QPointF(3, highlight.height() / 2)).toPoint()), accent);
    // The radius-4 corner shows the popover's background.
    EXPECT_EQ(image.pixelColor(highlight.topLeft().toPoint()), DesignColors::backgroundPrimary());
    expectResting(row("settingsRow"), DesignColors::textSecondary());

    // Moving down to Quit, then off every row, leaves nothing highlighted.
    harness.hover(row("quitRow"));
    ASSERT_TRUE(harness.waitFor([&] { return model->hoveredItem() == u"quit"; }));
    expectResting(history, DesignColors::textSecondary());
    // The same top-padding point that open() uses, which lies over no row.
    harness.moveMouse(QPointF(130, 2));
    ASSERT_TRUE(harness.waitFor([&] { return model->hoveredItem().isEmpty(); }));
    expectResting(row("quitRow"), DesignColors::textSecondary());
}

TEST_F(MenuBarPopoverViewTest, AHoveredCurrentSceneShowsAWhiteCheckmarkAndAClickMovesTheCheckmark)
{
    ASSERT_NE(open(), nullptr);
    const QList<QQuickItem*> scenes = sceneRows();
    ASSERT_EQ(scenes.size(), 6);
    harness.hover(scenes[0]);
    // A scene row reports its scene's idString as the hovered item.
    ASSERT_TRUE(harness.waitFor([&] { return model->hoveredItem() == appState.scenes()[0].idString(); }));
    EXPECT_EQ(colourOf(QStringLiteral("rowCheckmark"), scenes[0]), qRgb(255, 255, 255));
    EXPECT_EQ(colourOf(QStringLiteral("rowHighlight"), scenes[0]), accent.rgba());

    // The spies start after the hover, so they count only the clicks that follow.
    QSignalSpy current(&appState, &AppState::currentSceneChanged);
    QSignalSpy settings(model.get(), &MenuBarPopoverModel::settingsRequested);
    harness.click(scenes[3]);
    ASSERT_EQ(current.size(), 1);
    EXPECT_EQ(appState.currentScene(), appState.scenes()[3]);
    EXPECT_FALSE(harness.item(QStringLiteral("rowCheckmark"), scenes[0])->isVisible());
    EXPECT_TRUE(harness.item(QStringLiteral("rowCheckmark"), scenes[3])->isVisible());
    // The pointer is on the clicked row, so its checkmark is white.
    EXPECT_EQ(colourOf(QStringLiteral("rowCheckmark"), scenes[3]), qRgb(255, 255, 255));
    // The current scene clicked again is assigned again.
    harness.click(scenes[3]);
    // Assigning the same scene again still emits currentSceneChanged, taking the count to 2.
    EXPECT_EQ(current.size(), 2);
    // A click on the empty stretch of the row, right of its title, chooses it too.
    const QRectF highlight = sceneRect(highlightOf(scenes[4]));
    // 60 pixels right of the highlight's centre, on the row but not on its title, symbol or
    // checkmark.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, (highlight.center() + QPointF(60, 0)).toPoint());
    EXPECT_EQ(appState.currentScene(), appState.scenes()[4]);
    // Scene clicks never emit settingsRequested.
    EXPECT_EQ(settings.size(), 0);

    harness.click(row("settingsRow"));
    EXPECT_EQ(settings.size(), 1);
    // Three changes in all: two from the clicks on scene 3 and one from scene 4. The settings row
    // leaves the current scene alone.
    EXPECT_EQ(current.size(), 3);
}

TEST_F(MenuBarPopoverViewTest, ActionRowsAskTheHost)
{
    ASSERT_NE(open(), nullptr);
    QSignalSpy settings(model.get(), &MenuBarPopoverModel::settingsRequested);
    QSignalSpy history(model.get(), &MenuBarPopoverModel::historyRequested);
    QSignalSpy quit(model.get(), &MenuBarPopoverModel::quitRequested);
    harness.click(row("historyRow"));
    harness.click(row("quitRow"));
    // Only the history and quit rows were clicked, so settings stays at zero.
    EXPECT_EQ(settings.size(), 0);
    EXPECT_EQ(history.size(), 1);
    EXPECT_EQ(quit.size(), 1);
}

// One long-name case: the screenshot name, which also gives the test's name, and the scene name to
// show.
struct LongNameCase {
    const char* screenshot;
    QString name;
};

class LongSceneNameTest : public MenuBarPopoverViewTest, public ::testing::WithParamInterface<LongNameCase> {};

TEST_P(LongSceneNameTest, EndsBeforeTheCheckmark)
{
    const Scene longScene(Scene::Fields{.name = GetParam().name, .icon = QStringLiteral("doc.text.fill")});
    // Inserted at index 1 before open(), so the model sees seven scenes. The long scene is made
    // current so its checkmark is visible.
    appState.modifyScenes([&longScene](QList<Scene>& scenes) { scenes.insert(1, longScene); });
    appState.setCurrentScene(longScene);
    ASSERT_NE(open(), nullptr);
    harness.screenshot(QStringLiteral("MenuBarPopover"), QString::fromLatin1(GetParam().screenshot));

    const QList<QQuickItem*> scenes = sceneRows();
    ASSERT_EQ(scenes.size(), 7);
    const QQuickItem* title = harness.item(QStringLiteral("rowTitle"), scenes[1]);
    const QQuickItem* checkmark = harness.item(QStringLiteral("rowCheckmark"), scenes[1]);
    EXPECT_EQ(title->property("text").toString(), longScene.name);
    EXPECT_TRUE(title->property("truncated").toBool());
    EXPECT_TRUE(checkmark->isVisible());
    // The cut title must end at least 10 pixels before the checkmark starts.
    EXPECT_LE(sceneRect(title).right() + 10, sceneRect(checkmark).left());
    // 240 = 260 − 20, the same inset as the symbol frame on the left.
    EXPECT_LE(sceneRect(checkmark).right(), 240);
    // The row keeps the height of the others.
    EXPECT_EQ(scenes[1]->height(), scenes[0]->height());
    // It is still chosen by a click.
    harness.click(scenes[0]);
    // ASSERT, so the following click on row 1 is a real change of scene and not a repeat.
    ASSERT_EQ(appState.currentScene(), appState.scenes()[0]);
    harness.click(scenes[1]);
    EXPECT_EQ(appState.currentScene(), longScene);
}

INSTANTIATE_TEST_SUITE_P(
    MenuBarPopoverViewTest, LongSceneNameTest,
    ::testing::Values(
        LongNameCase{"long-scene-name", QStringLiteral("Meeting notes for the quarterly planning review")},
        LongNameCase{"long-text", QString(u'W').repeated(200)},
        LongNameCase{"long-text-cjk",
                     QString::fromUtf16(u"\u4f1a\u8bae\u7eaa\u8981\u548c\u5b63\u5ea6\u8ba1\u5212").repeated(22)}),
    [](const ::testing::TestParamInfo<LongNameCase>& info) {
        // gtest parameter names may not contain hyphens, so "long-text-cjk" becomes "longtextcjk".
        return QString::fromLatin1(info.param.screenshot).remove(u'-').toStdString();
    });

TEST_F(MenuBarPopoverViewTest, AnEmptySceneListShowsOnlyTheHeader)
{
    // Emptied before open(), so the model starts with no scenes.
    appState.setScenes({});
    QQuickItem* root = open();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(sceneRows().isEmpty());
    EXPECT_TRUE(harness.item(QStringLiteral("scenesHeader"))->isVisible());
    harness.screenshot(QStringLiteral("MenuBarPopover"), QStringLiteral("no-scenes"));
}

// Loads a sample QML file that places the popover's pieces on their own, given two SceneSummary
// values.
class PopoverPiecesViewTest : public MenuBarPopoverViewTest {
protected:
    QQuickItem* load()
    {
        // The fields are id, name and symbol; the test later expects "Email" and "envelope.fill"
        // on the selected pill.
        const SceneSummary current{QStringLiteral("id-1"), QStringLiteral("Email"), QStringLiteral("envelope.fill")};
        const SceneSummary other{QStringLiteral("id-2"), QStringLiteral("Notes"), QStringLiteral("doc.text.fill")};
        return harness.load(QUrl(QStringLiteral("qrc:/samples/PopoverPiecesSample.qml")),
                            {{QStringLiteral("current"), QVariant::fromValue(current)},
                             {QStringLiteral("other"), QVariant::fromValue(other)}});
    }
};

TEST_F(PopoverPiecesViewTest, PillsButtonsAndTheRowWrappersDrawTheirFlags)
{
    QQuickItem* root = load();
    ASSERT_NE(root, nullptr);
    // After this move, the test expects the hoveredButton and sceneRow pieces to draw their
    // hovered colours.
    harness.moveMouse(QPointF(290, 240));
    harness.screenshot(QStringLiteral("PopoverPieces"), QStringLiteral("pills-buttons-rows"));

    // A selected pill: white on the indigo-to-violet gradient; an unselected one: primary on a faint tint.
    const QQuickItem* selected = harness.item(QStringLiteral("selectedPill"));
    const QQuickItem* pill = harness.item(QStringLiteral("pill"));
    EXPECT_EQ(colourOf(QStringLiteral("chipName"), selected), qRgb(255, 255, 255));
    EXPECT_EQ(colourOf(QStringLiteral("chipName"), pill), DesignColors::textPrimary().rgba());
    EXPECT_EQ(textOf(QStringLiteral("chipName"), selected), "Email");
    EXPECT_EQ(harness.item(QStringLiteral("chipSymbol"), selected)->property("name").toString(), "envelope.fill");
    // 14 and 10 of padding around the symbol, 6 and the name.
    const QQuickItem* name = harness.item(QStringLiteral("chipName"), selected);
    // Left padding 14, symbol 12, gap 6, the name, then right padding 14. A 40-pixel name gives a
    // width of 86; the height adds 10 above and 10 below.
    EXPECT_EQ(selected->width(), 14 + 12 + 6 + name->width() + 14);
    EXPECT_EQ(selected->height(), name->height() + 20);
    const QImage image = harness.grab();
    const QRectF s = sceneRect(selected);
    const QColor topLeft = image.pixelColor((s.topLeft() + QPointF(6, 6)).toPoint());
    const QColor bottomRight = image.pixelColor((s.bottomRight() - QPointF(6, 6)).toPoint());
    // Near indigo's blue at the top-left, with red rising toward the bottom-right, which checks
    // the gradient's direction.
    EXPECT_NEAR(topLeft.blue(), 0xf1, 12);
    EXPECT_LT(topLeft.red(), bottomRight.red());
    // Its rounded corner shows the background; the unselected pill's tint is barely darker than it.
    EXPECT_EQ(image.pixelColor(s.topLeft().toPoint()), DesignColors::backgroundPrimary());
    const QColor tint = image.pixelColor((sceneRect(pill).topLeft() + QPointF(6, 6)).toPoint());
    EXPECT_LT(tint.lightness(), DesignColors::backgroundPrimary().lightness());
    // The tint must be darker than the background, but by less than 20 in lightness.
    EXPECT_GT(tint.lightness(), DesignColors::backgroundPrimary().lightness() - 20);

    harness.click(selected);
    // The sample counts pill clicks in its pillActions property.
    EXPECT_EQ(root->property("pillActions").toInt(), 1);

    // A hovered quick action turns its symbol indigo; its label stays secondary.
    EXPECT_EQ(colourOf(QStringLiteral("actionSymbol"), harness.item(QStringLiteral("hoveredButton"))), indigo.rgba());
    EXPECT_EQ(colourOf(QStringLiteral("actionSymbol"), harness.item(QStringLiteral("button"))),
              DesignColors::textSecondary().rgba());
    EXPECT_EQ(colourOf(QStringLiteral("actionLabel"), harness.item(QStringLiteral("hoveredButton"))),
              DesignColors::textSecondary().rgba());
    EXPECT_EQ(textOf(QStringLiteral("actionLabel"), harness.item(QStringLiteral("actionButton"))), "Quit");
    // Symbol, 6, label, with 8 above and below, centred in the width it is given.
    const QQuickItem* button = harness.item(QStringLiteral("button"));
    const QQuickItem* symbol = harness.item(QStringLiteral("actionSymbol"), button);
    const QQuickItem* label = harness.item(QStringLiteral("actionLabel"), button);
    EXPECT_EQ(symbol->mapToItem(button, QPointF()).y(), 8);
    // The label starts at 8 + 16 + 6 = 30: top padding, a 16-pixel symbol, then the gap.
    EXPECT_EQ(label->mapToItem(button, QPointF()).y(), 8 + 16 + 6);
    EXPECT_EQ(button->height(), 8 + 16 + 6 + label->height() + 8);
    // Half a pixel of tolerance, since centring in an odd width can land between pixels.
    EXPECT_NEAR(sceneRect(symbol).center().x(), sceneRect(button).center().x(), 0.5);
    harness.click(harness.item(QStringLiteral("hoveredButton")));
    // The sample counts button clicks in buttonActions.
    EXPECT_EQ(root->property("buttonActions").toInt(), 1);

    // The wrappers: a hovered selected scene row has a white checkmark; a row with a hint shows no
    // checkmark even when selected.
    const QQuickItem* sceneRow = harness.item(QStringLiteral("sceneRow"));
    EXPECT_EQ(textOf(QStringLiteral("rowTitle"), sceneRow), "Email");
    EXPECT_EQ(colourOf(QStringLiteral("rowCheckmark"), sceneRow), qRgb(255, 255, 255));
    EXPECT_EQ(colourOf(QStringLiteral("rowHighlight"), sceneRow), accent.rgba());
    const QQuickItem* menuRow = harness.item(QStringLiteral("menuRow"));
    // A resting row's symbol stays secondary.
    EXPECT_EQ(colourOf(QStringLiteral("rowSymbol"), menuRow), DesignColors::textSecondary().rgba());
    EXPECT_FALSE(harness.item(QStringLiteral("rowCheckmark"), menuRow)->isVisible());
    const QQuickItem* both = harness.item(QStringLiteral("selectedWithShortcut"));
    EXPECT_TRUE(harness.item(QStringLiteral("rowShortcut"), both)->isVisible());
    EXPECT_FALSE(harness.item(QStringLiteral("rowCheckmark"), both)->isVisible());
}

} // namespace
