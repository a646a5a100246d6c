/*
 * Drives the recording overlay's QML view through a real RecordingOverlayModel over a shared
 * AppState and real one-shot timers. The tests flip the recording and processing flags and check
 * what is drawn. The fixture loads the view with the model as its required property and caches the
 * two look items by object name. settledOn reports when the looks' opacity and scale transitions
 * have finished, and opaquePixels counts drawn pixels in a grab. The checks cover geometry in
 * scene coordinates, colours, how bars and dots follow the model's values, the spinner's rotation
 * and the cross-fade between the two looks.
 */
#include "AppStateWithKeys.h"
#include "FakeSystemLog.h"
#include "ViewHarness.h"
#include "platform/QtOneShotTimers.h"
#include "ui/overlay/RecordingOverlayModel.h"

#include <QQmlProperty>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QUrl overlayView(QStringLiteral("qrc:/Sondrel/overlay/RecordingOverlayView.qml"));
// The desktop behind the overlay in the screenshots.
const QColor desktop(0xec, 0xec, 0xec);

// The overlay as its host keeps it: one model and one view for every dictation.
class RecordingOverlayViewTest : public ViewTest {
protected:
    // The looks are cached only after a successful load; on failure they stay null, and every test
    // stops at its assertion on the returned root before using them.
    QQuickItem* load()
    {
        QQuickItem* root = harness.load(overlayView, {{QStringLiteral("model"), QVariant::fromValue(&model)}});
        if (root) {
            recordingLook = harness.item(QStringLiteral("recordingLook"));
            processingLook = harness.item(QStringLiteral("processingLook"));
        }
        return root;
    }

    // The item's own bounds mapped into the scene, so the rectangle includes every ancestor's
    // offset and transform; all geometry checks compare in these coordinates.
    QRectF sceneRect(const QQuickItem* item) const { return item->mapRectToScene(QRectF(QPointF(), item->size())); }

    // Whether the looks have finished their transition, with only `shown` on screen.
    bool settledOn(const QQuickItem* shown) const
    {
        // With a null shown, both looks must be hidden at opacity 0 and the scale check is
        // skipped. Otherwise the shown look must also be back at scale 1, so a look that is still
        // growing counts as unsettled.
        for (const QQuickItem* look : {recordingLook, processingLook}) {
            const bool expected = look == shown;
            if (look->isVisible() != expected || look->opacity() != (expected ? 1 : 0))
                return false;
        }
        return !shown || shown->scale() == 1;
    }

    // Any pixel whose alpha is above 0 counts, so even a faint edge of a look that is fading out
    // makes the count non-zero.
    static int opaquePixels(const QImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 0;
        return count;
    }

    // Declaration order builds log, then state from it, then the model from appState and timers,
    // so both exist by the time the model is constructed.
    FakeSystemLog log;
    AppStateWithKeys state{log};
    AppState& appState = state.appState;
    QtOneShotTimers timers;
    RecordingOverlayModel model{appState, timers};
    QQuickItem* recordingLook = nullptr;
    QQuickItem* processingLook = nullptr;
};

TEST_F(RecordingOverlayViewTest, IdleDrawsNoPixelAtAll)
{
    QQuickItem* root = load();
    ASSERT_NE(root, nullptr);
    // A transparent window clear colour lets the grab carry alpha, so opaquePixels sees only what
    // the view itself draws.
    harness.window()->setColor(Qt::transparent);
    EXPECT_EQ(root->size(), QSizeF(200, 50));
    EXPECT_FALSE(recordingLook->isVisible());
    EXPECT_FALSE(processingLook->isVisible());
    QImage image = harness.grab();
    ASSERT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(opaquePixels(image), 0);
    harness.screenshot(QStringLiteral("RecordingOverlayView"), QStringLiteral("idle"));

    // After a whole dictation, once the looks have faded out, it is empty again and the tick stops.
    appState.setIsRecording(true);
    // Each wait lets the looks finish their transitions before the next flag change, so the run
    // goes through idle, recording, processing and back to idle.
    ASSERT_TRUE(harness.waitFor([&] { return settledOn(recordingLook); }));
    EXPECT_GT(opaquePixels(harness.grab()), 0);
    appState.setIsRecording(false);
    appState.setIsProcessing(true);
    ASSERT_TRUE(harness.waitFor([&] { return settledOn(processingLook); }));
    appState.setIsProcessing(false);
    ASSERT_TRUE(harness.waitFor([&] { return settledOn(nullptr); }));
    // The tick is expected to stop only after both looks are hidden; the 50 ms wait then passes
    // before the last grab, which must again be fully transparent.
    EXPECT_TRUE(harness.waitFor([&] { return !model.isTicking(); }));
    harness.wait(50);
    EXPECT_EQ(opaquePixels(harness.grab()), 0);
}

TEST_F(RecordingOverlayViewTest, RecordingShowsSixteenBarsInABlackCapsule)
{
    ASSERT_NE(load(), nullptr);
    harness.window()->setColor(desktop);
    appState.setIsRecording(true);
    appState.setAudioLevel(0.7F);
    ASSERT_TRUE(harness.waitFor([&] { return settledOn(recordingLook); }));
    harness.wait(150);
    harness.screenshot(QStringLiteral("RecordingOverlayView"), QStringLiteral("recording"));

    // 16 × 2.5 + 15 × 2 = 70 wide and 20 high, with 14 and 10 of padding, centred in 200 × 50.
    EXPECT_EQ(sceneRect(recordingLook), QRectF(51, 5, 98, 40));
    EXPECT_EQ(recordingLook->property("radius").toReal(), 20);
    const QColor capsule = recordingLook->property("color").value<QColor>();
    EXPECT_EQ(capsule.rgb(), QColor(Qt::black).rgb());
    EXPECT_NEAR(capsule.alphaF(), 0.85, 0.002);

    const QQuickItem* row = harness.item(QStringLiteral("bars"));
    EXPECT_EQ(sceneRect(row), QRectF(65, 15, 70, 20));
    const QList<QQuickItem*> bars = harness.findAll(QStringLiteral("bar"));
    const QList<qreal> heights = model.barHeights();
    ASSERT_EQ(bars.size(), 16);
    for (int i = 0; i < 16; ++i) {
        // Each bar starts 4.5 after the previous one, its width of 2.5 plus a gap of 2. Bar 15
        // starts at 67.5 and ends at 70, the row's full width.
        EXPECT_EQ(bars[i]->x(), i * 4.5) << i;
        EXPECT_EQ(bars[i]->width(), 2.5);
        EXPECT_EQ(bars[i]->height(), heights[i]) << i;
        // Centred on the row's middle.
        EXPECT_DOUBLE_EQ(sceneRect(bars[i]).center().y(), 25) << i;
        EXPECT_EQ(bars[i]->property("color").value<QColor>(), QColor(Qt::white));
    }

    // The capsule's middle, between bars, is black at 85 % over the desktop; its corner shows the desktop.
    const QImage image = harness.grab();
    // (53, 25) is 2 points inside the capsule's left edge and left of the first bar at 65. (51, 5)
    // is the capsule's top-left corner, which lies outside its radius of 20.
    EXPECT_NEAR(image.pixelColor(53, 25).red(), 0.15 * desktop.red(), 2);
    EXPECT_EQ(image.pixelColor(51, 5), desktop);
}

TEST_F(RecordingOverlayViewTest, ALoudBarReachesPastItsRowAndIsDrawnWhole)
{
    ASSERT_NE(load(), nullptr);
    appState.setIsRecording(true);
    appState.setAudioLevel(1);
    // The row is 20 high with bars centred on it, so a bar taller than 22 reaches more than 1
    // above the row's top at 15. That is why the bar's top is expected below 14.
    ASSERT_TRUE(harness.waitFor([&] {
        const QList<qreal> heights = model.barHeights();
        return *std::max_element(heights.begin(), heights.end()) > 22;
    }));
    const QList<QQuickItem*> bars = harness.findAll(QStringLiteral("bar"));
    const auto tallest = std::max_element(
        bars.begin(), bars.end(), [](const QQuickItem* a, const QQuickItem* b) { return a->height() < b->height(); });
    const QRectF bar = sceneRect(*tallest);
    EXPECT_LT(bar.top(), 15 - 1);
    // Sampling half a point below the tallest bar's top checks that the part above the row is
    // drawn and not clipped to the row.
    const QImage image = harness.grab();
    // White above the row's top edge.
    EXPECT_GT(image.pixelColor(QPointF(bar.center().x(), bar.top() + 0.5).toPoint()).lightness(), 200);
}

TEST_F(RecordingOverlayViewTest, ProcessingShowsTenDotsAndASpinner)
{
    ASSERT_NE(load(), nullptr);
    harness.window()->setColor(desktop);
    appState.setIsProcessing(true);
    ASSERT_TRUE(harness.waitFor([&] { return settledOn(processingLook); }));
    harness.screenshot(QStringLiteral("RecordingOverlayView"), QStringLiteral("processing"));

    // Ten dots of 3 with 2.5 between (52.5), 10, the spinner of 14, padding 14 and 10.
    EXPECT_EQ(sceneRect(processingLook), QRectF(47.75, 8, 104.5, 34));
    // The parts sum to 104.5 wide and 34 high. Centred, that gives x = (200 − 104.5) / 2 = 47.75
    // and y = (50 − 34) / 2 = 8, and the radius of 17 is half the height.
    EXPECT_EQ(processingLook->property("radius").toReal(), 17);
    const QList<QQuickItem*> dots = harness.findAll(QStringLiteral("dot"));
    const QList<qreal> opacities = model.dotOpacities();
    ASSERT_EQ(dots.size(), 10);
    for (int i = 0; i < 10; ++i) {
        // Dots start after the left padding, at 47.75 + 14 = 61.75, and each is 3 + 2.5 = 5.5
        // after the last. They are centred on y 25, so their top is 25 − 1.5 = 23.5.
        EXPECT_EQ(sceneRect(dots[i]), QRectF(61.75 + i * 5.5, 23.5, 3, 3)) << i;
        EXPECT_EQ(dots[i]->property("color").value<QColor>(), QColor(Qt::white)) << i;
        // Each dot's opacity follows the model's value for that index, within 0.002.
        EXPECT_NEAR(dots[i]->opacity(), opacities[i], 0.002) << i;
    }
    const QQuickItem* spinner = harness.item(QStringLiteral("spinner"));
    // The spinner starts after the dots and the gap, at 61.75 + 52.5 + 10 = 124.25; a top of 25 −
    // 7 = 18 centres it vertically.
    EXPECT_EQ(sceneRect(spinner), QRectF(124.25, 18, 14, 14));
    const QQuickItem* track = harness.item(QStringLiteral("spinnerTrack"));
    EXPECT_EQ(QQmlProperty::read(track, QStringLiteral("border.width")).toReal(), 2);
    EXPECT_NEAR(QQmlProperty::read(track, QStringLiteral("border.color")).value<QColor>().alphaF(), 0.2, 0.002);
    // The stroke is centred on the 14-point circle.
    EXPECT_EQ(sceneRect(track), QRectF(123.25, 17, 16, 16));
}

TEST_F(RecordingOverlayViewTest, TheSpinnerTurnsOnceEveryEightTenthsAndStartsAfreshAtEachEntry)
{
    ASSERT_NE(load(), nullptr);
    const QQuickItem* arc = harness.item(QStringLiteral("spinnerArc"));
    appState.setIsProcessing(true);
    // The first wait sees the arc pass a quarter turn. The second allows 2000 ms, enough for more
    // than two 0.8 s turns, to see it wrap back under 45.
    ASSERT_TRUE(harness.waitFor([&] { return arc->rotation() > 90; }));
    // It wraps back to 0 after a full turn rather than growing.
    ASSERT_TRUE(harness.waitFor([&] { return arc->rotation() < 45; }, 2000));

    appState.setIsProcessing(false);
    ASSERT_TRUE(harness.waitFor([&] { return settledOn(nullptr); }));
    // Once the looks are hidden, the arc stops turning: its rotation is unchanged 100 ms later.
    const qreal stopped = arc->rotation();
    harness.wait(100);
    EXPECT_EQ(arc->rotation(), stopped);

    // A new entry starts from 0 degrees, wherever the last one stopped.
    appState.setIsProcessing(true);
    // Read straight after setting the flag, with no wait, so the rotation must already be back
    // near 0 on entry.
    EXPECT_LT(arc->rotation(), 10);
    ASSERT_TRUE(harness.waitFor([&] { return arc->rotation() > 45; }));
}

TEST_F(RecordingOverlayViewTest, TheBarsGiveWayToTheDotsWithAShrinkingFade)
{
    ASSERT_NE(load(), nullptr);
    harness.window()->setColor(desktop);
    appState.setIsRecording(true);
    ASSERT_TRUE(harness.waitFor([&] { return settledOn(recordingLook); }));

    appState.setIsRecording(false);
    appState.setIsProcessing(true);
    // Half-way both looks show: the bars shrinking and fading, the dots growing and appearing.
    ASSERT_TRUE(harness.waitFor([&] { return processingLook->opacity() > 0.3 && processingLook->opacity() < 0.7; }));
    // With the dots between 0.3 and 0.7 opacity, the cross-fade is part-way, so the bars must
    // still be visible and only partly faded.
    EXPECT_TRUE(recordingLook->isVisible());
    EXPECT_GT(recordingLook->opacity(), 0);
    EXPECT_LT(recordingLook->opacity(), 1);
    // The bars shrink towards 0.95 rather than to nothing, and the dots grow towards 1 from below.
    EXPECT_GT(recordingLook->scale(), 0.95);
    EXPECT_LT(recordingLook->scale(), 1);
    EXPECT_LT(processingLook->scale(), 1);
    harness.screenshot(QStringLiteral("RecordingOverlayView"), QStringLiteral("bars-to-dots"));
    ASSERT_TRUE(harness.waitFor([&] { return settledOn(processingLook); }, 1000));
    // A look that has faded out keeps its shrunk scale; settledOn checks scale only on the look
    // that is shown.
    EXPECT_EQ(recordingLook->scale(), 0.95);

    // Both flags: the bars win.
    appState.setIsRecording(true);
    // Recording is set while processing is still true, and the bars must still come back, with the
    // model reporting Recording as its look.
    ASSERT_TRUE(harness.waitFor([&] { return settledOn(recordingLook); }));
    EXPECT_EQ(model.look(), RecordingOverlayModel::Look::Recording);
}

} // namespace
