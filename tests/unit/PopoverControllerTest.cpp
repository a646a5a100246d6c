#include "shell/PopoverController.h"

#include "AppStateWithKeys.h"
#include "FakeMouseDownMonitor.h"
#include "FakeSystemLog.h"
#include "FakeTrayIcon.h"
#include "shell/PopoverSurface.h"

#include <gtest/gtest.h>

namespace {

// The popover's window as the test sees it: each opening with the place it was given.
class FakePopoverSurface final : public PopoverSurface {
public:
    bool isShown() const override { return shown; }
    void show(const std::optional<QRect>& iconGeometry) override
    {
        shown = true;
        openings.append(iconGeometry);
    }
    void close() override
    {
        shown = false;
        ++closings;
    }

    bool shown = false;
    QList<std::optional<QRect>> openings;
    int closings = 0;
};

class PopoverControllerTest : public ::testing::Test {
protected:
    PopoverControllerTest() { tray.iconGeometry = QRect(1200, 0, 24, 24); }

    FakeSystemLog log;
    AppStateWithKeys state{log};
    FakeTrayIcon tray;
    FakeMouseDownMonitor mouse;
    FakePopoverSurface surface;
    qint64 now = 10000;
    PopoverController controller{state.appState, tray, mouse, surface, [this] {
                                     return now;
                                 }};
};

TEST_F(PopoverControllerTest, AClickOnTheIconOpensThePopoverAndTheNextClosesIt)
{
    controller.togglePopover();
    EXPECT_TRUE(surface.shown);
    EXPECT_EQ(surface.openings, QList<std::optional<QRect>>({QRect(1200, 0, 24, 24)}));
    EXPECT_TRUE(mouse.hasMonitors());

    controller.togglePopover();
    EXPECT_FALSE(surface.shown);
    EXPECT_FALSE(mouse.hasMonitors());

    tray.iconGeometry.reset();
    controller.togglePopover();
    EXPECT_EQ(surface.openings.size(), 2);
    EXPECT_EQ(surface.openings.last(), std::nullopt) << "the window puts it at the pointer";
}

TEST_F(PopoverControllerTest, AClickInAnotherApplicationClosesItAndRemovesTheMonitor)
{
    controller.togglePopover();
    mouse.click(MouseDownMonitor::Button::right);
    EXPECT_FALSE(surface.shown);
    EXPECT_FALSE(controller.hasClickMonitor());
    EXPECT_FALSE(mouse.hasMonitors());

    // A second close finds no monitor and only closes the window again.
    controller.closePopover();
    EXPECT_EQ(surface.closings, 2);
}

// Opening again while a monitor is still installed (the window went without closePopover())
// replaces it: one click then closes the popover once, and no monitor is left behind.
TEST_F(PopoverControllerTest, AnOpeningRemovesTheMonitorOfTheOneBefore)
{
    controller.showPopover();
    surface.shown = false;
    controller.showPopover();
    ASSERT_EQ(mouse.monitors.isEmpty(), false);

    mouse.click();
    EXPECT_EQ(surface.closings, 1);
    EXPECT_FALSE(mouse.hasMonitors());
}

// Where the tray is another program's window, a click on the icon is first a click in another
// application, which closes the popover, and then the icon's own click, which must not reopen it.
TEST_F(PopoverControllerTest, TheIconsClickThatJustClosedThePopoverDoesNotReopenIt)
{
    controller.togglePopover();
    mouse.click();
    now += 80;
    controller.togglePopover();
    EXPECT_FALSE(surface.shown);

    now += PopoverController::sameClickMs;
    controller.togglePopover();
    EXPECT_TRUE(surface.shown);
}

TEST_F(PopoverControllerTest, EachOpeningShowsTheCountOfTheDayItOpensOn)
{
    state.defaults.setInteger(QStringLiteral("todayInputCount_2026-03-15"), 7);
    state.clock.set(QDateTime(QDate(2026, 3, 15), QTime(0, 1), QTimeZone::utc()));
    EXPECT_EQ(state.appState.todayInputCount(), 0);
    controller.togglePopover();
    EXPECT_EQ(state.appState.todayInputCount(), 7);
}

struct PlacementCase {
    const char* name;
    QRect anchor;
    QPoint expected;
};

class PopoverPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PopoverPlacementTest, UnderTheIconCentredAndInsideTheScreen)
{
    const QRect screen(0, 0, 1280, 1024);
    EXPECT_EQ(PopoverController::placement(GetParam().anchor, QSize(260, 388), screen), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PopoverPlacementTest,
    ::testing::Values(PlacementCase{"underTheIcon", QRect(500, 0, 24, 24), QPoint(382, 28)},
                      PlacementCase{"keptOffTheRightEdge", QRect(1250, 0, 24, 24), QPoint(1020, 28)},
                      PlacementCase{"keptOffTheLeftEdge", QRect(2, 0, 24, 24), QPoint(0, 28)},
                      PlacementCase{"overAnIconAtTheBottom", QRect(600, 1000, 24, 24), QPoint(482, 608)},
                      PlacementCase{"atThePointer", QRect(640, 300, 1, 1), QPoint(510, 305)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
