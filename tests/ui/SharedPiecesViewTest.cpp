/*
 * Checks the shared design pieces (glass panel, floating pill, hover card, pulse ring and
 * waveform) by loading sample QML scenes through the view harness and comparing item properties,
 * positions and grabbed pixels with the design tokens. SharedPiecesViewTest adds lookups for a
 * rounded panel's fill, border and shadow layers, plus one helper that checks a shadow's colour,
 * glow, offset and size together. WaveformViewTest builds on it by giving the waveform a height
 * source that returns test-chosen levels in turn and counts every draw, so tests know exactly
 * which heights bars received and when new ones were drawn. Animated checks wait on the harness
 * until a property reaches its end value, timed with a wall clock.
 */
#include "ViewHarness.h"
#include "ui/design/DesignSystem.h"
#include "ui/design/WaveformHeightSource.h"

#include <QElapsedTimer>
#include <QQmlProperty>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A property that does not convert to a colour reads as an invalid QColor, which then fails the
// equality checks rather than crashing.
QColor colourProperty(const QObject* object, const char* name)
{
    return object->property(name).value<QColor>();
}

// The largest difference of one channel between two pictures of the same size.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            // Keeps the running maximum over all four channels; for example, red 120 against 118
            // with everything else equal raises the result to 2.
            largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                std::abs(p.blue() - q.blue()), std::abs(p.alpha() - q.alpha())});
        }
    }
    return largest;
}

class SharedPiecesViewTest : public ViewTest {
protected:
    // The parts of a rounded panel.
    QQuickItem* fillOf(const QQuickItem* piece) const { return harness.item(QStringLiteral("surfaceFill"), piece); }
    QQuickItem* borderOf(const QQuickItem* piece) const { return harness.item(QStringLiteral("surfaceBorder"), piece); }
    QQuickItem* shadowOf(const QQuickItem* piece) const { return harness.item(QStringLiteral("surfaceShadow"), piece); }

    // The shadow's x and y are its position in its parent, so an offset of (0, 2) means it sits 2
    // below the piece, and it must cover exactly the piece's size.
    void expectShadow(const QQuickItem* piece, const QColor& colour, qreal radius, qreal x, qreal y) const
    {
        const QQuickItem* shadow = shadowOf(piece);
        EXPECT_EQ(colourProperty(shadow, "color"), colour);
        EXPECT_EQ(shadow->property("glowRadius").toReal(), radius);
        EXPECT_EQ(shadow->x(), x);
        EXPECT_EQ(shadow->y(), y);
        EXPECT_EQ(shadow->size(), piece->size());
    }
};

TEST_F(SharedPiecesViewTest, GlassIsAFrostedPanelWithAHairlineAndTheSubtleShadow)
{
    // Asserting here stops the test before any later item lookup is dereferenced on a failed load.
    ASSERT_NE(harness.load(QUrl(QStringLiteral("qrc:/samples/GlassEffectSample.qml"))), nullptr);
    harness.screenshot(QStringLiteral("GlassEffect"), QStringLiteral("default"));

    const QQuickItem* glass = harness.item(QStringLiteral("glass"));
    // The panel takes its content's size.
    EXPECT_EQ(glass->size(), QSizeF(160, 104));
    // The corner radius set on the panel must reach its fill, border and backdrop alike, checked
    // below.
    EXPECT_EQ(glass->property("cornerRadius").toReal(), 16);
    EXPECT_EQ(fillOf(glass)->property("radius").toReal(), 16);
    EXPECT_EQ(colourProperty(fillOf(glass), "color"), DesignColors::glassBackground());
    EXPECT_EQ(QQmlProperty::read(borderOf(glass), QStringLiteral("border.color")).value<QColor>(),
              DesignColors::glassBorder());
    EXPECT_EQ(QQmlProperty::read(borderOf(glass), QStringLiteral("border.width")).toReal(), 1);
    EXPECT_EQ(borderOf(glass)->property("radius").toReal(), 16);
    // The glass uses the subtle token's own offsets, unlike the card below, whose offsets are
    // checked as fixed numbers.
    const ShadowToken& subtle = DesignShadows::subtle();
    expectShadow(glass, subtle.color, subtle.radius, subtle.x, subtle.y);

    const QQuickItem* backdrop = harness.item(QStringLiteral("glassBackdrop"), glass);
    EXPECT_EQ(backdrop->size(), glass->size());
    EXPECT_EQ(backdrop->property("radius").toReal(), 16);
    EXPECT_EQ(backdrop->property("blendingMode").toInt(), 1); // within the window
    EXPECT_TRUE(backdrop->property("isActive").toBool());
    EXPECT_TRUE(backdrop->property("isEmphasized").toBool());
    // A translucent fill.
    EXPECT_GT(colourProperty(backdrop, "color").alphaF(), 0);
    EXPECT_LT(colourProperty(backdrop, "color").alphaF(), 1);

    // A second panel with radius 40 shows that the radius is passed down rather than fixed at 16
    // in any layer.
    const QQuickItem* round = harness.item(QStringLiteral("roundGlass"));
    EXPECT_EQ(fillOf(round)->property("radius").toReal(), 40);
    EXPECT_EQ(borderOf(round)->property("radius").toReal(), 40);
    EXPECT_EQ(harness.item(QStringLiteral("glassBackdrop"), round)->property("radius").toReal(), 40);
}

TEST_F(SharedPiecesViewTest, APillLooksTheSameExpandedOrNot)
{
    ASSERT_NE(harness.load(QUrl(QStringLiteral("qrc:/samples/FloatingPillSample.qml"))), nullptr);
    harness.screenshot(QStringLiteral("FloatingPillStyle"), QStringLiteral("resting-and-expanded"));

    const QQuickItem* pill = harness.item(QStringLiteral("pill"));
    const QQuickItem* expanded = harness.item(QStringLiteral("expandedPill"));
    EXPECT_FALSE(pill->property("isExpanded").toBool());
    EXPECT_TRUE(expanded->property("isExpanded").toBool());
    EXPECT_EQ(colourProperty(fillOf(pill), "color"), DesignColors::pillBackground());
    EXPECT_EQ(fillOf(pill)->property("radius").toReal(), 50);
    EXPECT_EQ(QQmlProperty::read(borderOf(pill), QStringLiteral("border.color")).value<QColor>(),
              DesignColors::pillBorder());
    // The pill's shadow is a fixed black at 30% alpha with glow 20, offset 10 downwards, not a
    // shared token.
    QColor shadow(Qt::black);
    shadow.setAlphaF(0.3F);
    expectShadow(pill, shadow, 20, 0, 10);

    // Pixel for pixel the same picture (a GPU's shadow shader may differ by a shade).
    const QImage image = harness.grab();
    // Equal sizes are required so both crops match and largestDifference stays within the second
    // image.
    ASSERT_EQ(pill->size(), expanded->size());
    const QRect left = pill->mapRectToScene(QRectF(QPointF(), pill->size())).toRect();
    const QRect right = expanded->mapRectToScene(QRectF(QPointF(), expanded->size())).toRect();
    // A tolerance of 2 per channel allows for the shader shade difference while still catching any
    // visible change in style.
    EXPECT_LE(largestDifference(image.copy(left), image.copy(right)), 2);
    // A radius beyond half the height draws a capsule: the corner shows the light window behind.
    EXPECT_GT(image.pixelColor(left.topLeft()).lightness(), image.pixelColor(left.center()).lightness() + 100);
}

TEST_F(SharedPiecesViewTest, ACardLiftsWhileHoveredAndSettlesBackWithTheStandardAnimation)
{
    ASSERT_NE(harness.load(QUrl(QStringLiteral("qrc:/samples/BentoCardSample.qml"))), nullptr);
    harness.screenshot(QStringLiteral("BentoCard"), QStringLiteral("resting-and-hovering"));

    QQuickItem* card = harness.item(QStringLiteral("card"));
    const QQuickItem* hovered = harness.item(QStringLiteral("hoveredCard"));
    QQuickItem* content = harness.item(QStringLiteral("surfaceContent"), card);
    // Padding of 20 on every edge.
    EXPECT_EQ(content->position(), QPointF(20, 20));
    // Width is the children's extent plus 20 on each side; content 120 wide would make the card
    // 160 wide.
    EXPECT_EQ(card->width(), content->childrenRect().width() + 40);
    EXPECT_EQ(card->height(), content->childrenRect().height() + 40);
    EXPECT_EQ(colourProperty(fillOf(card), "color"), DesignColors::backgroundSecondary());
    EXPECT_EQ(fillOf(card)->property("radius").toReal(), 16);
    // Cards draw no hairline, unlike glass and pills.
    EXPECT_FALSE(borderOf(card)->isVisible());

    const ShadowToken& subtle = DesignShadows::subtle();
    const ShadowToken& medium = DesignShadows::medium();
    // At rest the scale is 1 with the subtle shadow 2 below; the hovered sample shows the end
    // state, 1.02 with the medium shadow 4 below.
    EXPECT_EQ(card->scale(), 1.0);
    expectShadow(card, subtle.color, subtle.radius, 0, 2);
    EXPECT_EQ(hovered->scale(), 1.02);
    expectShadow(hovered, medium.color, medium.radius, 0, 4);

    // The standard animation takes 0.3 s each way.
    QElapsedTimer clock;
    // Started just before the hover flips, so elapsed time covers the whole transition.
    clock.start();
    card->setProperty("isHovering", true);
    // Straight after the change the scale has not moved, which shows it animates rather than
    // jumps.
    EXPECT_EQ(card->scale(), 1.0);
    EXPECT_TRUE(harness.waitFor([&] { return card->scale() == 1.02; }));
    // 250 ms instead of 300 leaves 50 ms of slack for frame timing.
    EXPECT_GE(clock.elapsed(), 250);
    // The shadow offset is awaited on its own, since it may settle a frame after the scale.
    EXPECT_TRUE(harness.waitFor([&] { return shadowOf(card)->y() == 4; }));
    expectShadow(card, medium.color, medium.radius, 0, 4);
    harness.screenshot(QStringLiteral("BentoCard"), QStringLiteral("both-hovering"));

    clock.restart();
    // The way back must animate too: the scale starts from 1.02 and takes at least as long to
    // reach 1.
    card->setProperty("isHovering", false);
    EXPECT_EQ(card->scale(), 1.02);
    EXPECT_TRUE(harness.waitFor([&] { return card->scale() == 1.0; }));
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_TRUE(harness.waitFor([&] { return shadowOf(card)->y() == 2; }));
    expectShadow(card, subtle.color, subtle.radius, 0, 2);
}

TEST_F(SharedPiecesViewTest, APulseRingGrowsAndFadesAroundItsContentForever)
{
    ASSERT_NE(harness.load(QUrl(QStringLiteral("qrc:/samples/PulseSample.qml"))), nullptr);
    const QQuickItem* pulse = harness.item(QStringLiteral("pulse"));
    const QQuickItem* ring = harness.item(QStringLiteral("pulseRing"), pulse);
    EXPECT_TRUE(pulse->property("isPulsing").toBool());
    EXPECT_EQ(pulse->size(), QSizeF(60, 60));
    EXPECT_EQ(QQmlProperty::read(ring, QStringLiteral("border.color")).value<QColor>(), DesignColors::recording());
    EXPECT_EQ(QQmlProperty::read(ring, QStringLiteral("border.width")).toReal(), 2);
    // The stroke is centred on the circle inscribed in the content.
    EXPECT_EQ(ring->width(), 62);
    EXPECT_EQ(ring->property("radius").toReal(), 31);
    // The ring's centre (31, 31) lands on the content's centre (30, 30), so the stroke is centred
    // and not offset.
    EXPECT_EQ(ring->mapToScene(QPointF(31, 31)), pulse->mapToScene(QPointF(30, 30)));

    // Scale and opacity run on the same curve: 1 at 0.5 to 1.5 at 0, so they always add up to 1.5.
    const auto expectInStep = [&] {
        // The small tolerance absorbs floating-point rounding in the animated values.
        EXPECT_NEAR(ring->scale() + ring->opacity(), 1.5, 1e-6);
        EXPECT_GE(ring->scale(), 1.0);
        EXPECT_LE(ring->scale(), 1.5);
    };
    // Growing past 1.3, falling below 1.1 and growing again shows at least one full restart of the
    // loop.
    EXPECT_TRUE(harness.waitFor([&] { return ring->scale() > 1.3; }));
    expectInStep();
    harness.screenshot(QStringLiteral("PulseAnimation"), QStringLiteral("expanding"));
    // It starts again from the content's size.
    EXPECT_TRUE(harness.waitFor([&] { return ring->scale() < 1.1; }));
    expectInStep();
    EXPECT_TRUE(harness.waitFor([&] { return ring->scale() > 1.3; }));

    const QQuickItem* wide = harness.item(QStringLiteral("widePulse"));
    const QQuickItem* wideRing = harness.item(QStringLiteral("pulseRing"), wide);
    // The wide sample's ring takes the primary colour instead of the recording colour, so the
    // colour follows the sample, not a fixed value.
    EXPECT_EQ(QQmlProperty::read(wideRing, QStringLiteral("border.color")).value<QColor>(), DesignColors::primary());
    EXPECT_EQ(wideRing->width(), 42);
}

// Heights drawn from a list of levels the test chose, in turn.
WaveformHeightSource* scriptedHeights(QList<double> levels, QObject* parent, int* draws)
{
    // The fixture's owner is the parent, so the source is deleted with the fixture; draws points
    // at the fixture's counter.
    return new WaveformHeightSource(
        [levels = std::move(levels), draws] {
            // Levels must not be empty. Each call takes levels[draws mod size] and then counts
            // itself, so with five levels draw 12 starts again at index 2.
            const double level = levels.at(*draws % levels.size());
            ++*draws;
            return level;
        },
        parent);
}

class WaveformViewTest : public SharedPiecesViewTest {
protected:
    // The source, the animation flag and the bar count are given to the sample as initial
    // properties; waveform is looked up only after a successful load.
    QQuickItem* load(QList<double> levels, bool animating, int barCount = 12)
    {
        // draws is not reset here, so it keeps counting across loads within one test.
        heights = scriptedHeights(std::move(levels), &owner, &draws);
        QQuickItem* root = harness.load(QUrl(QStringLiteral("qrc:/samples/WaveformSample.qml")),
                                        {{QStringLiteral("heights"), QVariant::fromValue(heights)},
                                         {QStringLiteral("animating"), animating},
                                         {QStringLiteral("barCount"), barCount}});
        if (root)
            waveform = harness.item(QStringLiteral("waveform"));
        return root;
    }

    QList<QQuickItem*> bars() const { return harness.findAll(QStringLiteral("waveformBar"), waveform); }

    // Parent of every height source this fixture makes, so their lifetimes follow the fixture's.
    QObject owner;
    WaveformHeightSource* heights = nullptr;
    int draws = 0;
    QQuickItem* waveform = nullptr;
};

TEST_F(WaveformViewTest, AtRestShowsTwelveSmallBarsThreeApart)
{
    ASSERT_NE(load({0.5}, false), nullptr);
    harness.screenshot(QStringLiteral("WaveformView"), QStringLiteral("resting"));
    const QList<QQuickItem*> all = bars();
    ASSERT_EQ(all.size(), 12);
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->size(), QSizeF(4, 4)) << i;
        // Each bar is 4 wide with a gap of 3, so bar i starts at 7 × i.
        EXPECT_EQ(all[i]->x(), i * 7) << i;
        EXPECT_EQ(all[i]->property("radius").toReal(), 2);
        EXPECT_EQ(colourProperty(all[i], "color"), DesignColors::primary());
        // Start delays grow by 50 ms per bar, so the last of twelve waits 0.55 s.
        EXPECT_DOUBLE_EQ(all[i]->property("delay").toReal(), i * 0.05);
    }
    // 12 bars of 4 plus 11 gaps of 3: 48 + 33 = 81.
    EXPECT_EQ(waveform->width(), 81);
    // A resting waveform asks the source for nothing.
    EXPECT_EQ(draws, 0);

    // A count of zero yields no bars and a width of zero.
    EXPECT_EQ(harness.findAll(QStringLiteral("waveformBar"), harness.item(QStringLiteral("emptyWaveform"))).size(), 0);
    EXPECT_EQ(harness.item(QStringLiteral("emptyWaveform"))->width(), 0);
    // The mend: a negative count draws no bars, and says nothing.
    EXPECT_EQ(harness.findAll(QStringLiteral("waveformBar"), harness.item(QStringLiteral("negativeWaveform"))).size(),
              0);
}

TEST_F(WaveformViewTest, EachBarStartsAfterItsDelayTowardsItsDrawnHeight)
{
    // Levels outside 0 to 1, or not a number, are brought into range before they size a bar.
    const QList<double> levels{0,    1,    0.5,   2.0, -1, std::numeric_limits<double>::quiet_NaN(),
                               0.25, 0.75, 0.125, 1,   0,  0.5};
    QElapsedTimer clock;
    clock.start();
    ASSERT_NE(load(levels, true), nullptr);
    const QList<QQuickItem*> all = bars();
    ASSERT_EQ(all.size(), 12);
    // Loading with animation on draws exactly once per bar.
    EXPECT_EQ(draws, 12);
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->property("targetHeight").toReal(), WaveformHeightSource::heightForLevel(levels[i])) << i;
        EXPECT_EQ(all[i]->property("startHeight").toReal(), 4) << i;
    }
    // Level 2.0 gives height 24, while -1 and NaN give 8.
    EXPECT_EQ(all[3]->property("targetHeight").toReal(), 24);
    EXPECT_EQ(all[4]->property("targetHeight").toReal(), 8);
    EXPECT_EQ(all[5]->property("targetHeight").toReal(), 8);

    // Animation time runs at most a frame ahead of the clock, so a bar whose delay is still to come
    // is still.
    ASSERT_TRUE(harness.waitFor([&] { return all[0]->height() > 4; }));
    const double elapsed = double(clock.elapsed()) / 1000.0;
    for (int i = 0; i < all.size(); ++i) {
        // A bar counts as not yet started only when its delay lies more than 20 ms (one frame)
        // beyond elapsed; at 0.1 s, bars from index 3 (delay 0.15) must still be 4.
        if (i * 0.05 > elapsed + 0.02) {
            EXPECT_EQ(all[i]->height(), 4) << i << " at " << elapsed << " s";
        }
    }
    EXPECT_TRUE(harness.waitFor([&] { return all[11]->height() > 4; }));
    // The last bar starts at 11 × 0.05 = 0.55 s, less 20 ms of frame slack.
    EXPECT_GE(clock.elapsed(), 550 - 20);
    harness.screenshot(QStringLiteral("WaveformView"), QStringLiteral("animating"));
    // About 0.8 s of samples, 40 ms apart, check that every bar stays between its rest height and
    // its target.
    for (int sample = 0; sample < 20; ++sample) {
        for (int i = 0; i < all.size(); ++i) {
            const qreal target = all[i]->property("targetHeight").toReal();
            EXPECT_GE(all[i]->height(), 4 - 1e-9) << i;
            EXPECT_LE(all[i]->height(), target + 1e-9) << i;
        }
        harness.wait(40);
    }
}

TEST_F(WaveformViewTest, StoppingDropsEveryBarAtOnceAndRestartingDrawsNewHeights)
{
    const QList<double> levels{0, 0.25, 0.5, 0.75, 1};
    ASSERT_NE(load(levels, true), nullptr);
    const QList<QQuickItem*> all = bars();
    ASSERT_TRUE(harness.waitFor([&] { return all[11]->height() > 4; }));

    // Stopping sets every bar straight back to 4 with no animation, and the second check shows
    // they stay there.
    harness.root()->setProperty("animating", false);
    for (const QQuickItem* bar : all)
        EXPECT_EQ(bar->height(), 4);
    harness.wait(100);
    for (const QQuickItem* bar : all)
        EXPECT_EQ(bar->height(), 4);
    // Stopping draws no new heights.
    EXPECT_EQ(draws, 12);

    const auto targets = [&] {
        QList<qreal> heights;
        for (const QQuickItem* bar : all)
            heights.append(bar->property("targetHeight").toReal());
        // Sorting compares which heights were drawn, not which bar got which.
        std::sort(heights.begin(), heights.end());
        return heights;
    };
    const auto drawn = [&](int first) {
        QList<qreal> heights;
        for (int draw = first; draw < first + 12; ++draw)
            heights.append(WaveformHeightSource::heightForLevel(levels[draw % levels.size()]));
        std::sort(heights.begin(), heights.end());
        return heights;
    };
    EXPECT_EQ(targets(), drawn(0));

    // Restarting draws a fresh set of twelve, draws 12 to 23, so the targets come from the
    // scripted list starting at index 2.
    harness.root()->setProperty("animating", true);
    EXPECT_EQ(draws, 24);
    EXPECT_EQ(targets(), drawn(12));
    for (const QQuickItem* bar : all)
        EXPECT_EQ(bar->property("startHeight").toReal(), 4);
    EXPECT_TRUE(harness.waitFor([&] { return all[0]->height() > 4; }));
}

TEST_F(WaveformViewTest, RandomHeightsStayInRange)
{
    // The random waveform in the sample has no scripted source, so only the range 8 to 24 and its
    // recording colour can be checked.
    ASSERT_NE(load({0.5}, false), nullptr);
    const QList<QQuickItem*> all =
        harness.findAll(QStringLiteral("waveformBar"), harness.item(QStringLiteral("randomWaveform")));
    ASSERT_EQ(all.size(), 12);
    for (const QQuickItem* bar : all) {
        EXPECT_GE(bar->property("targetHeight").toReal(), 8);
        EXPECT_LE(bar->property("targetHeight").toReal(), 24);
        EXPECT_EQ(colourProperty(bar, "color"), DesignColors::recording());
    }
}

} // namespace
