#include "ReadyDeadline.h"
#include "ScreenPixels.h"
#include "X11Probe.h"
#include "app/RecordingOverlayWindow.h"
#include "platform/linux/X11DesktopDisplay.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

// The recording overlay's window on the test script's X server, where openbox runs without a
// compositing manager: it must show its capsule and nothing of its clear corners, and follow a
// compositing manager that starts and stops.
namespace {

constexpr int timeoutMs = readyDeadlineMs;
const QColor backdropColour(40, 170, 90);

// The overlay's own look is not what is tested here: a capsule of the overlay's kind, centred in
// the window, stands in for it.
RootView capsuleView(QQmlEngine& engine)
{
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        Item {
            width: 200; height: 50
            Rectangle {
                objectName: "capsule"
                anchors.centerIn: parent
                width: 120; height: 36; radius: 18
                color: Qt.rgba(0, 0, 0, 0.85)
            }
        })",
                      QUrl());
    RootView view;
    view.view.reset(qobject_cast<QQuickItem*>(component.create()));
    EXPECT_TRUE(view.view) << component.errorString().toStdString();
    return view;
}

// A window of a plain colour behind the overlay's place, so that its clear corners have something to show.
std::unique_ptr<QQuickWindow> backdrop(const QRect& area)
{
    auto window = std::make_unique<QQuickWindow>();
    window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    window->setColor(backdropColour);
    window->setGeometry(area);
    window->show();
    return window;
}

TEST(RecordingOverlayX11Test, WithoutACompositorTheWindowIsCutToItsCapsuleAndFollowsOneThatStarts)
{
    ASSERT_EQ(x11probe::selectionOwner("_NET_WM_CM_S0"), 0u) << "the test's desktop runs a compositing manager";
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect overlayArea(RecordingOverlayWindow::position(available), RecordingOverlayWindow::windowSize);
    const QRect behindArea = overlayArea.adjusted(-40, -30, 40, 30);
    const std::unique_ptr<QQuickWindow> behind = backdrop(behindArea);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(behind.get(), timeoutMs));

    QQmlEngine engine;
    X11DesktopDisplay display;
    EXPECT_FALSE(display.isCompositing());
    RecordingOverlayWindow overlay([&] { return capsuleView(engine); }, display);
    overlay.show();
    QQuickWindow* window = overlay.window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, timeoutMs));
    EXPECT_EQ(window->geometry(), overlayArea) << "centred, 80 above the bottom of the screen's free area";
    // Both windows draw after they are exposed: the backdrop beside the overlay, the capsule within it.
    const QPoint overlayInside = overlayArea.topLeft() - behindArea.topLeft();
    QImage screen;
    const bool drawn = QTest::qWaitFor(
        [&] {
            screen = screenPicture(behindArea);
            return pixelsLike(screen.copy(QRect(10, 10, 20, 10)), backdropColour) == 200 &&
                   pixelsLike(screen.copy(QRect(overlayInside + QPoint(90, 20), QSize(20, 10))), Qt::black) == 200;
        },
        timeoutMs);
    const QImage picture = screen.copy(QRect(overlayInside, overlayArea.size()));
    QDir().mkpath(QStringLiteral(SONDREL_SCREENSHOT_DIR));
    picture.save(
        QDir(QStringLiteral(SONDREL_SCREENSHOT_DIR)).filePath(QStringLiteral("RecordingOverlay-noCompositor.png")));
    // The corners and the sides of the window show the window beneath; the capsule shows itself.
    for (const QPoint corner :
         {QPoint(2, 2), QPoint(197, 2), QPoint(2, 47), QPoint(197, 47), QPoint(30, 25), QPoint(170, 25), QPoint(44, 9)})
        EXPECT_EQ(pixelsLike(picture.copy(QRect(corner, QSize(1, 1))), backdropColour), 1)
            << "black around the capsule at " << corner.x() << "," << corner.y();
    EXPECT_TRUE(drawn) << "no capsule, or nothing of the window beneath";

    // A compositing manager blends the corners itself: the window is whole while it runs.
    {
        x11probe::SelectionHolder compositor("_NET_WM_CM_S0");
        ASSERT_TRUE(QTest::qWaitFor([&] { return display.isCompositing(); }, timeoutMs));
        EXPECT_TRUE(window->mask().isEmpty());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !display.isCompositing(); }, timeoutMs));
    EXPECT_TRUE(window->mask().contains(QPoint(100, 25)));
    EXPECT_FALSE(window->mask().contains(QPoint(2, 2)));
    overlay.hide();
}

// A compositing manager that comes or goes just before a showing: the showing's own look at the active
// window reads the news of it off the connection, before anything else does.
TEST(RecordingOverlayX11Test, FollowsACompositorThatComesOrGoesJustBeforeAShowing)
{
    ASSERT_EQ(x11probe::selectionOwner("_NET_WM_CM_S0"), 0u) << "the test's desktop runs a compositing manager";
    QQmlEngine engine;
    X11DesktopDisplay display;
    RecordingOverlayWindow overlay([&] { return capsuleView(engine); }, display);
    overlay.show();
    QQuickWindow* window = overlay.window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, timeoutMs));
    overlay.hide();
    ASSERT_FALSE(window->mask().isEmpty());

    {
        // No event is handled between the change of owner and the showing.
        x11probe::SelectionHolder compositor("_NET_WM_CM_S0");
        overlay.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return display.isCompositing() && window->mask().isEmpty(); }, timeoutMs))
            << "the compositing manager that started went unnoticed";
        overlay.hide();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !display.isCompositing(); }, timeoutMs));

    // One that the display has noticed gives up its selection just before a showing.
    auto compositor = std::make_unique<x11probe::SelectionHolder>("_NET_WM_CM_S0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return display.isCompositing(); }, timeoutMs));
    compositor.reset();
    overlay.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !display.isCompositing() && window->mask().contains(QPoint(100, 25)); },
                                timeoutMs))
        << "the compositing manager that stopped went unnoticed";
    EXPECT_FALSE(window->mask().contains(QPoint(2, 2)));
    overlay.hide();
}

using Screen = RecordingOverlayWindow::Screen;

struct ScreenCase {
    const char* name;
    // As Qt reports them: two monitors side by side, the second one higher, at 1920 × 1080 and
    // 1280 × 1024 of the X server's pixels.
    QList<Screen> screens;
    // In the X server's pixels.
    std::optional<QRect> activeWindow;
    // In Qt's coordinates.
    QPoint pointer;
    std::optional<qsizetype> screen;
};

void PrintTo(const ScreenCase& screenCase, std::ostream* out)
{
    *out << screenCase.name;
}

const QList<Screen> unscaled = {{QRect(0, 0, 1920, 1080), 1}, {QRect(1920, -200, 1280, 1024), 1}};
// Qt keeps each screen's top-left corner and divides its size by the scale.
const QList<Screen> scaledByTwo = {{QRect(0, 0, 960, 540), 2}, {QRect(1920, -200, 640, 512), 2}};
const QList<Screen> secondScaled = {{QRect(0, 0, 1920, 1080), 1}, {QRect(1920, -200, 640, 512), 2}};

class OverlayScreenTest : public ::testing::TestWithParam<ScreenCase> {};

// The overlay goes to the screen of the window that is dictated into.
TEST_P(OverlayScreenTest, TheOverlayGoesToTheScreenOfTheWindowDictatedInto)
{
    const ScreenCase& screenCase = GetParam();
    EXPECT_EQ(RecordingOverlayWindow::screenOf(screenCase.activeWindow, screenCase.pointer, screenCase.screens),
              screenCase.screen);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, OverlayScreenTest,
    ::testing::Values(
        ScreenCase{"OnTheFirst", unscaled, QRect(100, 100, 800, 600), QPoint(2500, 100), 0},
        ScreenCase{"OnTheSecond", unscaled, QRect(2000, 0, 800, 600), QPoint(10, 10), 1},
        ScreenCase{"MiddleOnTheSecond", unscaled, QRect(1500, 100, 1000, 600), QPoint(10, 10), 1},
        ScreenCase{"MiddleOffBothMostlyOnTheSecond", unscaled, QRect(1700, 600, 1000, 700), QPoint(10, 10), 1},
        ScreenCase{"NoActiveWindowThePointersScreen", unscaled, std::nullopt, QPoint(2500, 100), 1},
        ScreenCase{"OffEveryScreenThePointersScreen", unscaled, QRect(-900, -900, 400, 300), QPoint(5, 5), 0},
        ScreenCase{"NothingHoldsEither", unscaled, std::nullopt, QPoint(-50, -50), std::nullopt},
        // Scaled, the same windows in the X server's pixels go to the same screens, though their middles
        // lie off every screen in Qt's coordinates.
        ScreenCase{"ScaledOnTheFirstPastItsHalf", scaledByTwo, QRect(1000, 600, 600, 300), QPoint(2000, 0), 0},
        ScreenCase{"ScaledOnTheSecondPastItsHalf", scaledByTwo, QRect(2600, 500, 400, 300), QPoint(10, 10), 1},
        ScreenCase{"ScaledMiddleOffBothMostlyOnTheSecond", scaledByTwo, QRect(1700, 600, 1000, 700), QPoint(10, 10), 1},
        ScreenCase{"ScaledNoActiveWindowThePointersScreen", scaledByTwo, std::nullopt, QPoint(2500, 100), 1},
        ScreenCase{"ScaledPointerInTheGapBetweenTheScreens", scaledByTwo, std::nullopt, QPoint(1500, 100),
                   std::nullopt},
        ScreenCase{"OnlyTheSecondScaledOnTheFirst", secondScaled, QRect(1000, 600, 600, 300), QPoint(2000, 0), 0},
        ScreenCase{"OnlyTheSecondScaledOnTheSecond", secondScaled, QRect(2600, 500, 400, 300), QPoint(10, 10), 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
