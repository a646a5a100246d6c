#include "shell/PopoverController.h"

#include "AppStateWithKeys.h"
#include "FakeMouseDownMonitor.h"
#include "FakeSystemLog.h"
#include "FakeTrayIcon.h"
#include "shell/PopoverSurface.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// The popover's window as the test sees it: each opening with the place it was given.
class FakePopoverSurface final : public PopoverSurface {
public:
    bool isShown() const override { return shown; }
    void show(const std::optional<QRect>& anchor) override
    {
        shown = true;
        openings.append(anchor);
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

// A StatusNotifierItem host keeps the icon's place to itself: the popover opens where the user last
// clicked the icon, also when a later launch opens it with the pointer elsewhere; before any click, at
// the pointer. Where the tray tells the icon's place, that place wins.
TEST_F(PopoverControllerTest, WithoutTheIconsPlaceItOpensWhereTheIconWasLastClicked)
{
    tray.iconGeometry.reset();
    controller.showPopover();
    EXPECT_EQ(surface.openings.last(), std::nullopt) << "the window puts it at the pointer";
    controller.closePopover();

    tray.clickedAt = QPoint(1000, 1010);
    controller.togglePopover();
    EXPECT_EQ(surface.openings.last(), QRect(1000, 1010, 1, 1));
    controller.togglePopover();
    ASSERT_FALSE(surface.shown);

    controller.showPopover();
    EXPECT_EQ(surface.openings.last(), QRect(1000, 1010, 1, 1));
    controller.closePopover();

    tray.iconGeometry = QRect(1200, 0, 24, 24);
    controller.showPopover();
    EXPECT_EQ(surface.openings.last(), QRect(1200, 0, 24, 24));
}

TEST_F(PopoverControllerTest, EachOpeningShowsTheCountOfTheDayItOpensOn)
{
    state.defaults.setInteger(QStringLiteral("todayInputCount_2026-03-15"), 7);
    state.clock.set(QDateTime(QDate(2026, 3, 15), QTime(0, 1), QTimeZone::utc()));
    EXPECT_EQ(state.appState.todayInputCount(), 0);
    controller.togglePopover();
    EXPECT_EQ(state.appState.todayInputCount(), 7);
}

// The popover's own size, and screens of 1280 by 1024 with a panel of 24 pixels at the top or of 32
// at the bottom, without one, and a second screen right of the first.
const QSize popover(260, 388);
const QRect wholeScreen(0, 0, 1280, 1024);
const QRect underATopPanel(0, 24, 1280, 1000);
const QRect overABottomPanel(0, 0, 1280, 992);
const QRect secondScreenOverABottomPanel(1280, 0, 1920, 1048);

struct PlacementCase {
    const char* name;
    // The icon, or a point: where the user clicked the icon or where the pointer is.
    QRect anchor;
    QRect available;
    QPoint expected;
    QSize size = popover;
};

void PrintTo(const PlacementCase& placement, std::ostream* out)
{
    *out << placement.name;
}

class PopoverPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PopoverPlacementTest, NextToTheAnchorAndWholeInsideTheAreaFreeOfPanels)
{
    const PlacementCase& placement = GetParam();
    const QPoint at = PopoverController::placement(placement.anchor, placement.size, placement.available);
    EXPECT_EQ(at, placement.expected);
    const QRect shown(at, placement.size);
    if (placement.size.width() <= placement.available.width() &&
        placement.size.height() <= placement.available.height())
        EXPECT_TRUE(placement.available.contains(shown)) << "over a panel or off the screen";
    else
        EXPECT_TRUE(placement.available.contains(at)) << "its top left corner is off the area";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PopoverPlacementTest,
    ::testing::Values(
        // Where the tray tells the icon's place (an XEmbed tray).
        PlacementCase{"underTheIcon", QRect(500, 0, 24, 24), wholeScreen, QPoint(382, 28)},
        PlacementCase{"keptOffTheRightEdge", QRect(1250, 0, 24, 24), wholeScreen, QPoint(1020, 28)},
        PlacementCase{"keptOffTheLeftEdge", QRect(2, 0, 24, 24), wholeScreen, QPoint(0, 28)},
        PlacementCase{"overAnIconAtTheBottom", QRect(600, 1000, 24, 24), wholeScreen, QPoint(482, 608)},
        PlacementCase{"underAnIconInATopPanel", QRect(1200, 0, 24, 24), underATopPanel, QPoint(1020, 28)},
        PlacementCase{"overAnIconInABottomPanel", QRect(600, 996, 24, 24), overABottomPanel, QPoint(482, 604)},
        // Where the user clicked the icon of a tray that keeps its place to itself.
        PlacementCase{"overAClickInABottomPanel", QRect(1000, 1008, 1, 1), overABottomPanel, QPoint(870, 604)},
        PlacementCase{"overAClickInTheBottomRightCorner", QRect(1279, 1023, 1, 1), overABottomPanel, QPoint(1020, 604)},
        PlacementCase{"underAClickInTheTopLeftCorner", QRect(0, 3, 1, 1), underATopPanel, QPoint(0, 24)},
        PlacementCase{"underAClickInATopPanel", QRect(700, 12, 1, 1), underATopPanel, QPoint(570, 24)},
        PlacementCase{"overAClickOnTheSecondScreen", QRect(3000, 1060, 1, 1), secondScreenOverABottomPanel,
                      QPoint(2870, 660)},
        // Before any click: at the pointer.
        PlacementCase{"atThePointer", QRect(640, 300, 1, 1), wholeScreen, QPoint(510, 305)},
        PlacementCase{"overThePointerNearTheBottom", QRect(640, 900, 1, 1), wholeScreen, QPoint(510, 508)},
        PlacementCase{"overThePointerInABottomPanel", QRect(640, 1010, 1, 1), overABottomPanel, QPoint(510, 604)},
        PlacementCase{"tallerThanTheArea", QRect(640, 300, 1, 1), underATopPanel, QPoint(510, 24), QSize(260, 1100)},
        PlacementCase{"largerThanTheArea", QRect(640, 1010, 1, 1), overABottomPanel, QPoint(0, 0), QSize(1400, 1100)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
