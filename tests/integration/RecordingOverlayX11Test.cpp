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

struct ScreenCase {
    const char* name;
    std::optional<QRect> activeWindow;
    QPoint pointer;
    std::optional<qsizetype> screen;
};

void PrintTo(const ScreenCase& screenCase, std::ostream* out)
{
    *out << screenCase.name;
}

class OverlayScreenTest : public ::testing::TestWithParam<ScreenCase> {};

// Two screens side by side, the second one higher: the overlay goes to the screen of the window that
// is dictated into.
TEST_P(OverlayScreenTest, TheOverlayGoesToTheScreenOfTheWindowDictatedInto)
{
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, -200, 1280, 1024)};
    const ScreenCase& screenCase = GetParam();
    EXPECT_EQ(RecordingOverlayWindow::screenOf(screenCase.activeWindow, screenCase.pointer, screens),
              screenCase.screen);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, OverlayScreenTest,
    ::testing::Values(ScreenCase{"OnTheFirst", QRect(100, 100, 800, 600), QPoint(2500, 100), 0},
                      ScreenCase{"OnTheSecond", QRect(2000, 0, 800, 600), QPoint(10, 10), 1},
                      ScreenCase{"MiddleOnTheSecond", QRect(1500, 100, 1000, 600), QPoint(10, 10), 1},
                      ScreenCase{"MiddleOffBothMostlyOnTheSecond", QRect(1700, 600, 1000, 700), QPoint(10, 10), 1},
                      ScreenCase{"NoActiveWindowThePointersScreen", std::nullopt, QPoint(2500, 100), 1},
                      ScreenCase{"OffEveryScreenThePointersScreen", QRect(-900, -900, 400, 300), QPoint(5, 5), 0},
                      ScreenCase{"NothingHoldsEither", std::nullopt, QPoint(-50, -50), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
