#include "ReadyDeadline.h"
#include "platform/linux/XInput2MouseDownMonitor.h"
#include "platform/linux/XTestAccessibilityTrust.h"
#include "platform/linux/XTestKeyEventSynthesizer.h"

#include <QList>
#include <QPoint>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Xlib defines macros (Status, Bool) that Qt's headers must not see.
// clang-format off
#include "platform/linux/X11Support.h"
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
// clang-format on

#include <optional>

// Clicks with XTest on windows under the test script's Xvfb and window manager and checks which
// clicks the monitor reports.
namespace {

constexpr int timeoutMs = readyDeadlineMs;
constexpr unsigned int leftButton = 1;
constexpr unsigned int middleButton = 2;
constexpr unsigned int rightButton = 3;
constexpr unsigned int wheelUp = 4;

using Button = MouseDownMonitor::Button;

// The mouse of the X server, moved and clicked through XTest on a connection of the test's own.
class TestMouse {
public:
    TestMouse() : m_display(x11::openDisplay()) {}

    bool isOpen() const { return m_display != nullptr; }
    Display* display() const { return m_display.get(); }

    // The point at (`x`, `y`) fractions of `window`'s width and height, on the screen.
    std::optional<QPoint> pointIn(Window window, double x = 0.5, double y = 0.5) const
    {
        XWindowAttributes attributes;
        Window child = None;
        int rootX = 0;
        int rootY = 0;
        x11::ErrorTrap trap(m_display.get());
        if (!XGetWindowAttributes(m_display.get(), window, &attributes) || attributes.map_state != IsViewable ||
            !XTranslateCoordinates(m_display.get(), window, DefaultRootWindow(m_display.get()), 0, 0, &rootX, &rootY,
                                   &child) ||
            trap.finish() != Success)
            return std::nullopt;
        return QPoint(rootX + int(attributes.width * x), rootY + int(attributes.height * y));
    }

    // Waits until the window manager has shown `window`, and returns its middle.
    std::optional<QPoint> waitUntilShown(Window window) const
    {
        std::optional<QPoint> point;
        const bool shown = QTest::qWaitFor([&] { return (point = pointIn(window)).has_value(); }, timeoutMs);
        return shown ? point : std::nullopt;
    }

    void click(const QPoint& point, unsigned int button)
    {
        XTestFakeMotionEvent(m_display.get(), -1, point.x(), point.y(), CurrentTime);
        XTestFakeButtonEvent(m_display.get(), button, True, CurrentTime);
        XTestFakeButtonEvent(m_display.get(), button, False, CurrentTime);
        // The server has handled the click, and sent its raw events, once the sync returns.
        XSync(m_display.get(), False);
    }

private:
    x11::DisplayPtr m_display;
};

// A top-level window of another X client at the place the test asks for.
class OtherWindow {
public:
    OtherWindow(Display* display, const QPoint& position) : m_display(display)
    {
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), position.x(), position.y(), 300, 200, 0, 0,
                                     0xffffff);
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = position.x();
        hints.y = position.y();
        hints.width = 300;
        hints.height = 200;
        XSetWMNormalHints(display, window, &hints);
        XMapRaised(display, window);
        XSync(display, False);
    }
    ~OtherWindow()
    {
        XDestroyWindow(m_display, window);
        XSync(m_display, False);
    }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    // A window inside this one, covering its left half.
    Window addLeftHalf()
    {
        const Window child = XCreateSimpleWindow(m_display, window, 0, 0, 150, 200, 0, 0, 0x808080);
        XMapWindow(m_display, child);
        XSync(m_display, False);
        return child;
    }

    Window window = None;

private:
    Display* m_display;
};

class MouseDownMonitorX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mouse.isOpen());
        other.emplace(mouse.display(), QPoint(100, 100));
        const std::optional<QPoint> middle = mouse.waitUntilShown(other->window);
        ASSERT_TRUE(middle) << "the other program's window was not shown";
        elsewhere = *middle;
    }

    // Runs the event loop until `count` clicks were reported in all.
    bool waitForReports(qsizetype count)
    {
        return QTest::qWaitFor([&] { return reports.size() >= count; }, timeoutMs);
    }

    // Gives the monitor time to handle a click that should not be reported, before the pointer moves on.
    static void letTheClickArrive() { QTest::qWait(200); }

    MouseDownMonitor::Handler recorder()
    {
        return [this](Button button) {
            reports.append(button);
        };
    }

    TestMouse mouse;
    std::optional<OtherWindow> other;
    QPoint elsewhere;
    QList<quint64> ownWindows;
    XInput2MouseDownMonitor monitor{[this](quint64 window) {
        return ownWindows.contains(window);
    }};
    QList<Button> reports;
};

} // namespace

TEST_F(MouseDownMonitorX11Test, LeftAndRightClicksOnAnotherProgramsWindowAreReported)
{
    ASSERT_TRUE(monitor.addGlobalMonitor(recorder()));

    mouse.click(elsewhere, leftButton);
    mouse.click(elsewhere, rightButton);
    mouse.click(elsewhere, middleButton);
    mouse.click(elsewhere, wheelUp);
    mouse.click(elsewhere, leftButton);

    ASSERT_TRUE(waitForReports(3));
    letTheClickArrive();
    EXPECT_EQ(reports, QList<Button>({Button::left, Button::right, Button::left}));
}

TEST_F(MouseDownMonitorX11Test, AClickOnThisProgramsOwnWindowIsNotReported)
{
    QWidget window;
    window.setGeometry(600, 500, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ownWindows = {quint64(window.winId())};
    const std::optional<QPoint> onOurWindow = mouse.waitUntilShown(Window(window.winId()));
    ASSERT_TRUE(onOurWindow);
    ASSERT_TRUE(monitor.addGlobalMonitor(recorder()));

    mouse.click(*onOurWindow, leftButton);
    letTheClickArrive();
    mouse.click(*onOurWindow, rightButton);
    letTheClickArrive();
    // The window manager's frame and another program's window are not ours.
    mouse.click(elsewhere, rightButton);

    ASSERT_TRUE(waitForReports(1));
    letTheClickArrive();
    EXPECT_EQ(reports, QList<Button>({Button::right}));
}

// A tray icon is a window of ours inside the panel's window.
TEST_F(MouseDownMonitorX11Test, AClickOnAWindowOfOursInsideAnotherProgramsWindowIsNotReported)
{
    const Window embedded = other->addLeftHalf();
    ownWindows = {quint64(embedded)};
    const std::optional<QPoint> onEmbedded = mouse.pointIn(other->window, 0.25);
    const std::optional<QPoint> besideIt = mouse.pointIn(other->window, 0.75);
    ASSERT_TRUE(onEmbedded && besideIt);
    ASSERT_TRUE(monitor.addGlobalMonitor(recorder()));

    mouse.click(*onEmbedded, leftButton);
    letTheClickArrive();
    mouse.click(*besideIt, rightButton);

    ASSERT_TRUE(waitForReports(1));
    letTheClickArrive();
    EXPECT_EQ(reports, QList<Button>({Button::right}));
}

TEST_F(MouseDownMonitorX11Test, ARemovedMonitorHearsNothingMore)
{
    // The first removes itself when it hears a click, as the popover does when it closes.
    int heardByFirst = 0;
    std::optional<MouseDownMonitor::Token> first;
    first = monitor.addGlobalMonitor([&](Button) {
        ++heardByFirst;
        monitor.removeMonitor(*first);
    });
    const auto second = monitor.addGlobalMonitor(recorder());
    ASSERT_TRUE(first && second);

    mouse.click(elsewhere, leftButton);
    mouse.click(elsewhere, leftButton);
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(heardByFirst, 1);

    // With no monitor left nothing listens; a monitor added later hears only later clicks.
    monitor.removeMonitor(*second);
    mouse.click(elsewhere, rightButton);
    letTheClickArrive();
    QList<Button> heardByThird;
    ASSERT_TRUE(monitor.addGlobalMonitor([&](Button button) { heardByThird.append(button); }));
    mouse.click(elsewhere, leftButton);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !heardByThird.isEmpty(); }, timeoutMs));
    letTheClickArrive();
    EXPECT_EQ(heardByThird, QList<Button>({Button::left}));
    EXPECT_EQ(reports, QList<Button>({Button::left, Button::left}));
    EXPECT_EQ(heardByFirst, 1);
}

// Without an X server there is nothing to watch and nothing to trust.
TEST(X11WithoutServerTest, NoMonitorAndNoTrust)
{
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":9999");
    XInput2MouseDownMonitor monitor([](quint64) { return false; });
    const XTestKeyEventSynthesizer synthesizer;
    qputenv("DISPLAY", display);

    EXPECT_FALSE(monitor.addGlobalMonitor([](Button) {}));
    XTestAccessibilityTrust trust(synthesizer);
    EXPECT_FALSE(trust.isTrusted());
    EXPECT_FALSE(trust.requestTrust());
}

TEST(XTestAccessibilityTrustTest, TheTestServerOffersXTest)
{
    const XTestKeyEventSynthesizer synthesizer;
    XTestAccessibilityTrust trust(synthesizer);
    EXPECT_TRUE(trust.isTrusted());
    EXPECT_TRUE(trust.requestTrust());
}
