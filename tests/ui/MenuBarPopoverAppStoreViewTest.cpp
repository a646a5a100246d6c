/*
 * Checks the QML view of the menu-bar popover that carries an upgrade banner, plus the level
 * indicator on its own. The fixture builds a MenuBarPopoverAppStoreModel over an AppState shared
 * by the tests' setup (made through AppStateWithKeys with a fake log) and a fake URL opener. It
 * loads the QML with that model as "model" and parks the pointer in the top padding so that
 * nothing starts out hovered. Tests change the state directly, for example recording, the audio
 * level or the scenes, and then check scene-coordinate geometry, colours read from properties or
 * from grabbed pixels, and signals caught with QSignalSpy. They also scroll the scene row by
 * dragging and with the wheel. The indicator fixture loads an inline QML wrapper whose level alias
 * forwards to the indicator.
 */
#include "AppStateWithKeys.h"
#include "DesktopPalettes.h"
#include "FakeSystemLog.h"
#include "FakeUrlOpener.h"
#include "ViewHarness.h"
#include "ui/design/DesignColors.h"
#include "ui/pasteprompt/PastePromptPresenter.h"
#include "ui/pasteprompt/PastePromptViewModel.h"
#include "ui/statusitem/MenuBarPopoverAppStoreModel.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

const QUrl popoverView(QStringLiteral("qrc:/Sondrel/statusitem/MenuBarPopoverAppStore.qml"));
// These are checked against rendered pixels through near(), because sampled gradient pixels are
// blends and not exact stops.
const QColor indigo(0x63, 0x66, 0xf1);
const QColor violet(0x8b, 0x5c, 0xf6);
const QColor red(0xef, 0x44, 0x44);
const QColor lightRed(0xf8, 0x71, 0x71);

QRectF sceneRect(const QQuickItem* item)
{
    // Scene coordinates let items with different parents be compared directly.
    return item->mapRectToScene(QRectF(QPointF(), item->size()));
}

QColor colourOf(const QQuickItem* item, const char* name = "color")
{
    return item->property(name).value<QColor>();
}

// Whether two colours differ by at most `tolerance` in every channel.
bool near(const QColor& a, const QColor& b, int tolerance)
{
    // Alpha is ignored. A tolerance of 24 per channel absorbs the blending at a sampled point of a
    // gradient.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The record-button popover as a host builds it at an opening: a new model over the shared state,
// in the light appearance.
class MenuBarPopoverAppStoreViewTest : public ViewTest {
protected:
    void SetUp() override { QGuiApplication::setPalette(lightDesktopPalette()); }

    void TearDown() override
    {
        ViewTest::TearDown();
        QGuiApplication::setPalette(QPalette());
    }

    // Opens the popover with the pointer resting in its top padding, over no control.
    QQuickItem* open()
    {
        // A fresh model is built at each open, while appState keeps whatever the test set before
        // the call.
        model = std::make_unique<MenuBarPopoverAppStoreModel>(appState, urlOpener);
        QQuickItem* root = harness.load(popoverView, {{QStringLiteral("model"), QVariant::fromValue(model.get())}});
        if (root) {
            // Two moves: the pointer may rest where the last window left it, and a move to the
            // same place is no move.
            harness.moveMouse(QPointF(100, 5));
            harness.moveMouse(QPointF(140, 4));
            // waitFor reports whether the predicate came true, and an empty hoveredItem means that
            // no control is under the pointer.
            EXPECT_TRUE(harness.waitFor([&] { return model->hoveredItem().isEmpty(); }));
        }
        return root;
    }

    QQuickItem* item(const char* name, const QQuickItem* within = nullptr) const
    {
        return harness.item(QString::fromLatin1(name), within);
    }
    QString textOf(const char* name, const QQuickItem* within = nullptr) const
    {
        return item(name, within)->property("text").toString();
    }
    // The test compares this list index by index with appState.scenes(), so it relies on pills
    // being found in scene order.
    QList<QQuickItem*> pills() const { return harness.findAll(QStringLiteral("scenePill")); }
    QList<qreal> barHeights() const
    {
        QList<qreal> heights;
        for (const QQuickItem* bar : harness.findAll(QStringLiteral("levelBar")))
            heights.append(bar->height());
        return heights;
    }
    // Each call grabs a new image. Tests that sample twice grab once themselves, so that both
    // samples come from the same frame.
    QColor pixel(QPointF scenePoint) const { return harness.grab().pixelColor(scenePoint.toPoint()); }

    FakeSystemLog log;
    // state takes log by reference, so log has to be declared first. appState is initialised after
    // state because it refers into it.
    AppStateWithKeys state{log};
    AppState& appState = state.appState;
    FakeUrlOpener urlOpener;
    std::unique_ptr<MenuBarPopoverAppStoreModel> model;
};

TEST_F(MenuBarPopoverAppStoreViewTest, IdleShowsTheRecordCardScenesTilesBannerAndFooter)
{
    QQuickItem* root = open();
    ASSERT_NE(root, nullptr);
    harness.wait(50);
    harness.screenshot(QStringLiteral("MenuBarPopoverAppStore"), QStringLiteral("idle"));

    EXPECT_EQ(root->width(), 280);
    const QQuickItem* card = item("recordCard");
    // 248 = 280 − 2 × 16. The height is the 44 circle plus 14 of padding above and below.
    EXPECT_EQ(sceneRect(card), QRectF(16, 16, 248, 44 + 28));
    EXPECT_EQ(textOf("recordTitle"), "Click to Record");
    EXPECT_EQ(textOf("recordSubtitle"), "Or press Right Ctrl key");
    EXPECT_EQ(item("recordSymbol")->property("name").toString(), "mic.fill");
    EXPECT_FALSE(item("pulseRing")->isVisible());
    EXPECT_EQ(harness.find(QStringLiteral("levelBars")), nullptr);
    // A faint fill and no visible outline.
    const QQuickItem* cardBackground = item("recordCardBackground");
    EXPECT_EQ(colourOf(cardBackground), DesignColors::withOpacity(DesignColors::textPrimary(), 0.04));
    EXPECT_EQ(cardBackground->property("border").value<QObject*>()->property("color").value<QColor>().alpha(), 0);
    // The button: 44 across, 14 in from the card's leading edge and centred on it, the texts 14 after it.
    const QRectF circle = sceneRect(item("recordCircle"));
    // 30 = 16 for the card's inset + 14 for its padding, on both axes.
    EXPECT_EQ(circle, QRectF(30, 30, 44, 44));
    // 88 = 30 + 44 + 14.
    EXPECT_EQ(sceneRect(item("recordTitle")).left(), 30 + 44 + 14);
    // The subtitle's y in the shared column, less the title's height, is the gap between them when
    // the title starts at the column's top.
    EXPECT_EQ(item("recordSubtitle")->y() - item("recordTitle")->height(), 4);
    // Indigo at the top-leading side of the circle, violet at the bottom-trailing one.
    const QImage image = harness.grab();
    // A point 10 in from the corner of the 44 square is about 17 from the centre, inside the 22
    // radius, so it lands on the circle's fill.
    EXPECT_TRUE(near(image.pixelColor((circle.topLeft() + QPointF(10, 10)).toPoint()), indigo, 24));
    EXPECT_TRUE(near(image.pixelColor((circle.bottomRight() - QPointF(10, 10)).toPoint()), violet, 24));
    EXPECT_EQ(colourOf(item("symbolGlyph", item("recordSymbol"))), QColor(Qt::white));

    // The scene title shows in capitals; the six built-in scenes as pills, the first one selected.
    EXPECT_EQ(textOf("sceneTitle"), "Scene");
    EXPECT_EQ(item("sceneTitle")->property("font").value<QFont>().capitalization(), QFont::AllUppercase);
    const QList<QQuickItem*> scenePills = pills();
    ASSERT_EQ(scenePills.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(scenePills[i]->property("isSelected").toBool(), i == 0) << i;
        EXPECT_EQ(textOf("chipName", scenePills[i]), appState.scenes()[i].name);
    }
    // The step between pill origins is the first pill's width plus a spacing of 8.
    EXPECT_EQ(scenePills[1]->x() - scenePills[0]->x(), scenePills[0]->width() + 8);
    // They do not fit: the row scrolls.
    const QQuickItem* scroller = item("sceneScroller");
    EXPECT_EQ(scroller->width(), 248);
    // A content width wider than 248 is what makes the row scroll.
    EXPECT_GT(scroller->property("contentWidth").toReal(), scroller->width());

    const QQuickItem* settings = item("settingsTile");
    const QQuickItem* history = item("historyTile");
    EXPECT_EQ(textOf("actionLabel", settings), "Settings");
    EXPECT_EQ(textOf("actionLabel", history), "History");
    EXPECT_EQ(item("actionSymbol", settings)->property("name").toString(), "gearshape");
    EXPECT_EQ(item("actionSymbol", history)->property("name").toString(), "clock");
    // The two tiles and the gap make up the card width: 119 + 10 + 119 = 248.
    EXPECT_EQ(settings->width(), 119);
    EXPECT_EQ(sceneRect(history).left() - sceneRect(settings).right(), 10);

    EXPECT_EQ(textOf("bannerText"), "Get Full Version for Auto-Paste");
    EXPECT_FALSE(item("bannerText")->property("truncated").toBool());
    EXPECT_EQ(item("bannerSymbol")->property("name").toString(), "sparkles");
    EXPECT_EQ(item("bannerArrow")->property("name").toString(), "arrow.right");
    const QRectF banner = sceneRect(item("upgradeBanner"));
    EXPECT_EQ(sceneRect(item("bannerSymbol")).left(), banner.left() + 12);
    EXPECT_EQ(sceneRect(item("bannerArrow")).right(), banner.right() - 12);

    // The sections stand 16 apart, and the footer closes the popover.
    const QRectF selector = sceneRect(item("sceneSelector"));
    const QRectF tiles = sceneRect(item("actionButtons"));
    EXPECT_EQ(selector.top() - sceneRect(card).bottom(), 16);
    EXPECT_EQ(tiles.top() - selector.bottom(), 16);
    EXPECT_EQ(banner.top() - tiles.bottom(), 16);
    const QRectF footer = sceneRect(item("footer"));
    EXPECT_EQ(footer.top() - banner.bottom(), 16);
    EXPECT_EQ(footer.bottom(), root->height());
    // 12 of padding above and below the text.
    EXPECT_EQ(footer.height(), item("todayText")->height() + 24);
    EXPECT_EQ(textOf("todayText"), "0 today");
    EXPECT_EQ(sceneRect(item("todayDot")).left(), 16);
    // 264 = 280 − 16.
    EXPECT_EQ(sceneRect(item("quitButton")).right(), 264);
    EXPECT_EQ(textOf("quitButton"), "Quit");
    // Unhovered, the quit button is dimmed to 0.7; the hover test shows it rising to 1.
    EXPECT_DOUBLE_EQ(item("quitButton")->opacity(), 0.7);
}

TEST_F(MenuBarPopoverAppStoreViewTest, WhileRecordingTheCardTurnsRedPulsesAndShowsTheLevel)
{
    ASSERT_NE(open(), nullptr);
    // The level is set before recording starts, so the bars are created while the state already
    // holds 0.2.
    appState.setAudioLevel(0.2F);
    appState.setIsRecording(true);

    EXPECT_EQ(textOf("recordTitle"), "Recording...");
    EXPECT_EQ(textOf("recordSubtitle"), "Tap to stop");
    EXPECT_EQ(item("recordSymbol")->property("name").toString(), "stop.fill");
    const QQuickItem* card = item("recordCard");
    // The ring widens the button to 52, so the card grows by 8.
    EXPECT_EQ(card->height(), 52 + 28);
    const QQuickItem* cardBackground = item("recordCardBackground");
    EXPECT_EQ(colourOf(cardBackground), DesignColors::withOpacity(red, 0.08));
    EXPECT_EQ(cardBackground->property("border").value<QObject*>()->property("color").value<QColor>(),
              DesignColors::withOpacity(red, 0.2));

    // The bars stand at rest, the level the state held as they came notwithstanding.
    const QQuickItem* frame = item("levelBarsFrame");
    ASSERT_NE(harness.find(QStringLiteral("levelBars")), nullptr);
    EXPECT_EQ(sceneRect(frame).size(), QSizeF(24, 24));
    EXPECT_EQ(sceneRect(frame).right(), sceneRect(card).right() - 14);
    EXPECT_EQ(barHeights(), (QList<qreal>{10, 14, 12}));

    // The ring swings between 1 and 1.4 and fades as it grows.
    const QQuickItem* ring = item("pulseRing");
    EXPECT_TRUE(ring->isVisible());
    // The ring's base width is 54. Waiting until it passes 1.15 catches the pulse mid-swing. For
    // example, a width of 70.2 gives a scale of 1.3 and so an opacity of 0.7.
    ASSERT_TRUE(harness.waitFor([&] { return ring->width() > 54 * 1.15; }));
    const qreal scale = ring->width() / 54;
    EXPECT_NEAR(ring->opacity(), 2 - scale, 1e-9);
    EXPECT_LE(scale, 1.4);
    harness.screenshot(QStringLiteral("MenuBarPopoverAppStore"), QStringLiteral("recording"));

    const QRectF circle = sceneRect(item("recordCircle"));
    EXPECT_EQ(circle.size(), QSizeF(44, 44));
    // The circle keeps its 44 size, centred in the wider button.
    EXPECT_EQ(circle.center(), sceneRect(item("recordButton")).center());
    const QImage image = harness.grab();
    EXPECT_TRUE(near(image.pixelColor((circle.topLeft() + QPointF(10, 10)).toPoint()), red, 24));
    EXPECT_TRUE(near(image.pixelColor((circle.bottomRight() - QPointF(10, 10)).toPoint()), lightRed, 24));

    // A louder level moves the bars within a tenth of a second; more than full counts as full.
    appState.setAudioLevel(3.0F);
    // 3.0 is clamped to full and gives {24, 24, 20}, and −1.0 is clamped to zero and gives {10,
    // 14, 8}. The 1000 ms limit gives room beyond the tenth of a second.
    ASSERT_TRUE(harness.waitFor([&] { return barHeights() == QList<qreal>{24, 24, 20}; }, 1000));
    appState.setAudioLevel(-1.0F);
    ASSERT_TRUE(harness.waitFor([&] { return barHeights() == QList<qreal>{10, 14, 8}; }, 1000));
    appState.setAudioLevel(0.6F);
    harness.wait(200);
    harness.screenshot(QStringLiteral("MenuBarPopoverAppStore"), QStringLiteral("recording-loud"));

    // Stopped, the card is idle again; the next recording gets a fresh set of bars.
    appState.setIsRecording(false);
    EXPECT_EQ(harness.find(QStringLiteral("levelBars")), nullptr);
    EXPECT_FALSE(ring->isVisible());
    EXPECT_EQ(card->height(), 44 + 28);
    appState.setIsRecording(true);
    // The new bars start at rest and ignore the 0.6 that the state still holds.
    EXPECT_EQ(barHeights(), (QList<qreal>{10, 14, 12}));
}

TEST_F(MenuBarPopoverAppStoreViewTest, EachClickAsksTheHostOnce)
{
    ASSERT_NE(open(), nullptr);
    // The spies are attached after open(), so only the clicks below are counted.
    QSignalSpy records(model.get(), &MenuBarPopoverAppStoreModel::recordRequested);
    QSignalSpy stops(model.get(), &MenuBarPopoverAppStoreModel::stopRecordRequested);
    QSignalSpy settings(model.get(), &MenuBarPopoverModel::settingsRequested);
    QSignalSpy history(model.get(), &MenuBarPopoverModel::historyRequested);
    QSignalSpy quit(model.get(), &MenuBarPopoverModel::quitRequested);

    harness.click(item("recordCard"));
    EXPECT_EQ(records.size(), 1);
    // The click only asks the host to record, and the state is unchanged. The test sets recording
    // itself to reach the stop action.
    EXPECT_FALSE(appState.isRecording());
    appState.setIsRecording(true);
    // Anywhere on the card: here its trailing end, beside the bars.
    const QRectF card = sceneRect(item("recordCard"));
    // QTest is used here so the click lands at a chosen point, 4 in from the card's right edge,
    // rather than at an item's centre.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(int(card.right()) - 4, int(card.center().y())));
    EXPECT_EQ(stops.size(), 1);
    EXPECT_EQ(records.size(), 1);

    harness.click(item("settingsTile"));
    harness.click(item("historyTile"));
    harness.click(item("quitButton"));
    EXPECT_EQ(settings.size(), 1);
    EXPECT_EQ(history.size(), 1);
    EXPECT_EQ(quit.size(), 1);
    EXPECT_TRUE(urlOpener.opened.isEmpty());

    harness.click(item("upgradeBanner"));
    // The banner goes to the URL opener and emits none of the spied signals, so the total stays at
    // 5, one per click.
    EXPECT_EQ(urlOpener.opened, QStringList{PastePromptPresenter::fullVersionDownloadUrl()});
    EXPECT_EQ(records.size() + stops.size() + settings.size() + history.size() + quit.size(), 5);
}

TEST_F(MenuBarPopoverAppStoreViewTest, ChoosingAPillMovesTheSelectionWithASpring)
{
    ASSERT_NE(open(), nullptr);
    QList<QQuickItem*> scenePills = pills();
    ASSERT_EQ(scenePills.size(), 6);
    // The spy is on AppState itself, so it counts every scene change wherever it comes from.
    QSignalSpy current(&appState, &AppState::currentSceneChanged);
    harness.click(scenePills[1]);
    ASSERT_EQ(current.size(), 1);
    EXPECT_EQ(appState.currentScene(), appState.scenes()[1]);
    EXPECT_TRUE(scenePills[1]->property("isSelected").toBool());
    EXPECT_FALSE(scenePills[0]->property("isSelected").toBool());
    // The looks cross over in motion, then settle: white on the gradient, and the old pill on its tint.
    const qreal early = scenePills[1]->property("selection").toReal();
    EXPECT_LT(early, 1);
    harness.wait(60);
    harness.screenshot(QStringLiteral("MenuBarPopoverAppStore"), QStringLiteral("choosing-scene"));
    ASSERT_TRUE(harness.waitFor(
        [&] {
            return scenePills[1]->property("selection").toReal() == 1 &&
                   scenePills[0]->property("selection").toReal() == 0;
        },
        2000));
    EXPECT_EQ(colourOf(item("chipName", scenePills[1])), QColor(Qt::white));
    EXPECT_EQ(colourOf(item("chipName", scenePills[0])), DesignColors::textPrimary());

    // The last pill is reached by dragging the row to its end.
    QQuickItem* scroller = item("sceneScroller");
    const QRectF row = sceneRect(scroller);
    // The drag starts 10 in from the row's right end and moves left 20 points at a time for 20
    // steps, 400 in all, with a 10 ms delay per event.
    const QPoint from(int(row.right()) - 10, int(row.center().y()));
    QTest::mousePress(harness.window(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 20; ++step)
        QTest::mouseMove(harness.window(), from - QPoint(step * 20, 0), 10);
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, from - QPoint(400, 0), 10);
    ASSERT_TRUE(harness.waitFor([&] { return !scroller->property("moving").toBool(); }));
    EXPECT_GT(scroller->property("contentX").toReal(), 0);
    // The drag released over the row changed no scene, so it was not taken as a pill click.
    EXPECT_EQ(current.size(), 1);
    // The pills are looked up again after the scroll, not reused from the earlier list.
    scenePills = pills();
    harness.click(scenePills[5]);
    EXPECT_EQ(appState.currentScene(), appState.scenes()[5]);

    // A mouse wheel that turns only vertically scrolls the row sideways, and no further than its ends.
    const auto turnWheel = [&](int angle) {
        const QPointF at = row.center();
        // The wheel event has a zero pixel delta, an angle delta of (0, angle), no scroll phase
        // and is not inverted. A negative angle moves the row towards its end.
        QWheelEvent wheel(at, harness.window()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(harness.window(), &wheel);
    };
    // The largest contentX the row can reach.
    const qreal end = scroller->property("contentWidth").toReal() - scroller->width();
    for (int notch = 0; notch < 10; ++notch)
        turnWheel(120);
    // Ten notches of +120 bring the dragged row back and stop at the start.
    EXPECT_EQ(scroller->property("contentX").toReal(), 0);
    turnWheel(-120);
    EXPECT_GT(scroller->property("contentX").toReal(), 0);
    for (int notch = 0; notch < 20; ++notch)
        turnWheel(-120);
    // Twenty notches of −120 overshoot the end, and the row stops exactly at it.
    EXPECT_EQ(scroller->property("contentX").toReal(), end);
}

TEST_F(MenuBarPopoverAppStoreViewTest, HoverBrightensQuitAndTintsATileSymbol)
{
    ASSERT_NE(open(), nullptr);
    harness.hover(item("quitButton"));
    // The model names the hovered control by a short string key.
    ASSERT_TRUE(harness.waitFor([&] { return model->hoveredItem() == u"quit"; }));
    EXPECT_DOUBLE_EQ(item("quitButton")->opacity(), 1);
    harness.screenshot(QStringLiteral("MenuBarPopoverAppStore"), QStringLiteral("hovered-quit"));

    harness.hover(item("historyTile"));
    ASSERT_TRUE(harness.waitFor([&] { return model->hoveredItem() == u"history"; }));
    EXPECT_DOUBLE_EQ(item("quitButton")->opacity(), 0.7);
    // Only the hovered tile's symbol takes indigo, and the other tile keeps textSecondary.
    EXPECT_EQ(colourOf(item("actionSymbol", item("historyTile"))), indigo);
    EXPECT_EQ(colourOf(item("actionSymbol", item("settingsTile"))), DesignColors::textSecondary());
    // Moving back into the top padding must clear the hover.
    harness.moveMouse(QPointF(140, 4));
    ASSERT_TRUE(harness.waitFor([&] { return model->hoveredItem().isEmpty(); }));
}

TEST_F(MenuBarPopoverAppStoreViewTest, AnEmptySceneListLeavesTheRowEmptyUnderTheTitle)
{
    // The scenes are emptied before open(), so the row is built with no pills and its scroller
    // collapses to zero height.
    appState.setScenes({});
    QQuickItem* root = open();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(pills().isEmpty());
    EXPECT_TRUE(item("sceneTitle")->isVisible());
    EXPECT_EQ(item("sceneScroller")->height(), 0);
    harness.screenshot(QStringLiteral("MenuBarPopoverAppStore"), QStringLiteral("no-scenes"));
}

TEST_F(MenuBarPopoverAppStoreViewTest, ACurrentSceneOutsideTheListSelectsNoPill)
{
    // The current scene is not in the scene list, so no pill matches it.
    appState.setCurrentScene(Scene(Scene::Fields{.name = QStringLiteral("Elsewhere"), .icon = QStringLiteral("star")}));
    ASSERT_NE(open(), nullptr);
    for (const QQuickItem* pill : pills())
        EXPECT_FALSE(pill->property("isSelected").toBool());
}

TEST_F(MenuBarPopoverAppStoreViewTest, DarkAppearance)
{
    QGuiApplication::setPalette(darkDesktopPalette());
    // Both the palette and recording are set before open(), so the view starts dark and recording.
    appState.setIsRecording(true);
    ASSERT_NE(open(), nullptr);
    harness.wait(50);
    harness.screenshot(QStringLiteral("MenuBarPopoverAppStore"), QStringLiteral("dark-recording"));
    EXPECT_EQ(colourOf(item("recordTitle")), DesignColors::textPrimary());
    // Asserts the dark palette's textPrimary is white, which gives the check above its meaning.
    EXPECT_EQ(DesignColors::textPrimary(), QColor(Qt::white));
}

// The level indicator, which no view places, in a 200 × 6 frame.
class AudioLevelIndicatorViewTest : public ViewTest {
protected:
    // The indicator sits in a 220 × 26 white rectangle at (10, 10), sized 200 × 6. Its level comes
    // in through the root's alias, both at load and through setProperty later.
    QQuickItem* load(double level)
    {
        return harness.loadInline(R"(
            import QtQuick
            import Sondrel
            Rectangle {
                property alias level: indicator.level
                width: 220
                height: 26
                color: "white"
                AudioLevelIndicator {
                    id: indicator
                    objectName: "indicator"
                    x: 10
                    y: 10
                    width: 200
                    height: 6
                    level: 0
                }
            })",
                                  {{QStringLiteral("level"), level}});
    }

    // The width of the indicator's filled part, compared with 200 × the level clamped to zero to
    // one.
    qreal fillWidth() const { return harness.item(QStringLiteral("levelFill"))->width(); }
};

TEST_F(AudioLevelIndicatorViewTest, FillsToTheLevelHeldToZeroToOne)
{
    QQuickItem* root = load(0.5);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(fillWidth(), 100);
    EXPECT_EQ(harness.item(QStringLiteral("levelTrack"))->width(), 200);
    harness.screenshot(QStringLiteral("AudioLevelIndicator"), QStringLiteral("half"));

    const struct {
        double level;
        qreal width;
    } cases[] = {{1.5, 200}, {-0.5, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}, {0.25, 50}};
    for (const auto& c : cases) {
        root->setProperty("level", c.level);
        // The fill is waited on rather than read at once. On failure the level and the width
        // reached are printed.
        EXPECT_TRUE(harness.waitFor([&] { return fillWidth() == c.width; }, 1000)) << c.level << " " << fillWidth();
    }
}

} // namespace
