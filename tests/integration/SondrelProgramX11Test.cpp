#include "FakeStatusNotifierWatcher.h"
#include "PrivateSessionBus.h"
#include "ReadyDeadline.h"
#include "ScreenPixels.h"
#include "SondrelProgram.h"
#include "TrayHost.h"
#include "X11Probe.h"
#include "platform/linux/QSettingsUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// The program that scripts/run starts, as a user starts it on a desktop whose tray is trayer: its
// icon shows in the tray, a click on it opens the popover, and the popover's Quit ends it.
namespace {

constexpr int timeoutMs = readyDeadlineMs;
// The tray icon's colour while the microphone can be recorded.
const QColor statusGreen(52, 199, 89);

std::optional<x11probe::ManagedWindow> windowWhere(const std::function<bool(const x11probe::ManagedWindow&)>& test)
{
    for (const x11probe::ManagedWindow& window : x11probe::managedWindows()) {
        if (test(window))
            return window;
    }
    return std::nullopt;
}

std::optional<x11probe::ManagedWindow> trayerPanel()
{
    return windowWhere([](const auto& window) { return window.className.contains("trayer", Qt::CaseInsensitive); });
}

// The whole screen, to tell later where a window has drawn itself.
QImage wholeScreen()
{
    return screenPicture(QGuiApplication::primaryScreen()->geometry());
}

// Whether most of the window's area shows something else than the screen did before it came.
bool drawnOver(const QImage& screenBefore, const QRect& window)
{
    return pixelsChanged(screenBefore.copy(window), screenPicture(window)) > window.width() * window.height() / 2;
}

bool movePointer(const QPoint& point)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {"mousemove", QString::number(point.x()), QString::number(point.y())});
    return xdotool.waitForFinished(timeoutMs) && xdotool.exitCode() == 0;
}

TEST(SondrelProgramX11Test, TheProgramShowsItsTrayIconAndQuitsFromItsPopover)
{
    TrayHost tray;
    ASSERT_TRUE(tray.isRunning()) << "trayer did not take the tray";
    // trayer maps its panel after it took the selection.
    ASSERT_TRUE(QTest::qWaitFor([] { return trayerPanel().has_value(); }, timeoutMs))
        << "trayer's panel is not on screen";

    QTemporaryDir home;
    QProcess program;
    sondrelprogram::start(program, sondrelprogram::userEnvironment(home));
    ASSERT_TRUE(program.waitForStarted(timeoutMs));

    // The icon docks in the panel: the panel then shows the microphone's access in green.
    QRect icon;
    const bool docked = QTest::qWaitFor(
        [&] {
            const std::optional<x11probe::ManagedWindow> now = trayerPanel();
            if (!now || now->geometry.width() < 16)
                return false;
            icon = now->geometry;
            return pixelsLike(screenPicture(icon), statusGreen) > 10;
        },
        timeoutMs);
    const QImage corner = screenPicture(icon.adjusted(-96, 0, 0, 8));
    QDir().mkpath(QStringLiteral(SONDREL_SCREENSHOT_DIR));
    corner.save(QDir(QStringLiteral(SONDREL_SCREENSHOT_DIR)).filePath(QStringLiteral("Tray-program.png")));
    ASSERT_TRUE(docked) << "no icon in the tray";

    // The popover opens under the icon; its last row is Quit.
    const QImage beforePopover = wholeScreen();
    ASSERT_TRUE(x11probe::click(icon.center()));
    std::optional<x11probe::ManagedWindow> popover;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            popover = windowWhere([&](const auto& window) {
                return window.geometry.width() == 260 && window.geometry.top() >= icon.bottom();
            });
            return popover.has_value();
        },
        timeoutMs))
        << "no popover opened";
    // A click lands on the row the user sees once the popover has drawn itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawnOver(beforePopover, popover->geometry); }, timeoutMs))
        << "the popover shows nothing";
    ASSERT_TRUE(x11probe::click(QPoint(popover->geometry.center().x(), popover->geometry.bottom() - 20)));

    ASSERT_TRUE(program.waitForFinished(timeoutMs)) << "Quit did not end the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// Where a user starts the program: with or without a tray, and with or without a session bus.
struct Desktop {
    const char* name;
    bool tray;
    bool sessionBus;
};

void PrintTo(const Desktop& desktop, std::ostream* out)
{
    *out << desktop.name;
}

class SecondLaunchTest : public ::testing::TestWithParam<Desktop> {
protected:
    void SetUp() override
    {
        if (GetParam().tray) {
            tray = std::make_unique<TrayHost>();
            ASSERT_TRUE(tray->isRunning()) << "trayer did not take the tray";
        }
        if (!GetParam().sessionBus) {
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                               QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
            const QString runtime = home.filePath(QStringLiteral("run"));
            ASSERT_TRUE(QDir().mkpath(runtime));
            ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        }
        // A user who went through the onboarding: no window but the menu's opens at start.
        QSettingsUserDefaults(home.filePath(QStringLiteral("config/Sondrel/Sondrel.json")))
            .setBool(QStringLiteral("hasCompletedOnboarding"), true);
    }

    void launch(QProcess& program)
    {
        sondrelprogram::start(program, environment, QProcess::MergedChannels);
        ASSERT_TRUE(program.waitForStarted(timeoutMs));
    }

    // The popover under the tray icon, or the menu's own window.
    std::optional<x11probe::ManagedWindow> menu() const
    {
        return windowWhere([](const auto& window) {
            return window.geometry.width() == 260 && !window.className.contains("trayer", Qt::CaseInsensitive);
        });
    }

    std::unique_ptr<TrayHost> tray;
    QTemporaryDir home;
    QProcessEnvironment environment = sondrelprogram::userEnvironment(home);
};

// Both copies would hear the hotkey: a second launch hands over to the running one, which opens its
// menu, and ends. Without a tray, the menu's window is the way to the settings and to Quit: closing
// it hides it, and a later launch brings it back.
TEST_P(SecondLaunchTest, ASecondLaunchEndsAndTheRunningProgramOpensItsMenu)
{
    QProcess first;
    launch(first);
    if (GetParam().tray) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto panel = trayerPanel();
                return panel && pixelsLike(screenPicture(panel->geometry), statusGreen) > 10;
            },
            timeoutMs))
            << "no icon in the tray";
        EXPECT_FALSE(menu());
    } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu().has_value(); }, timeoutMs)) << "no menu window at start";
        x11probe::closeWindow(menu()->id);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu().has_value(); }, timeoutMs)) << "the menu did not close";
        QTest::qWait(300);
        ASSERT_EQ(first.state(), QProcess::Running);
    }

    const QImage beforeMenu = wholeScreen();
    QProcess second;
    launch(second);
    ASSERT_TRUE(second.waitForFinished(timeoutMs)) << "the second launch runs on";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const QString said = QString::fromUtf8(second.readAll());
    EXPECT_TRUE(said.contains("[Sondrel] Sondrel is already running: its menu opens, and this launch ends"))
        << said.toStdString();
    EXPECT_FALSE(said.contains("[Sondrel] Application launched")) << said.toStdString();

    std::optional<x11probe::ManagedWindow> opened;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (opened = menu()).has_value(); }, timeoutMs))
        << "the running program did not open its menu";
    EXPECT_EQ(first.state(), QProcess::Running);

    // Its last row is Quit, which ends the program that ran first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawnOver(beforeMenu, opened->geometry); }, timeoutMs))
        << "the menu shows nothing";
    ASSERT_TRUE(x11probe::click(QPoint(opened->geometry.center().x(), opened->geometry.bottom() - 20)));
    ASSERT_TRUE(first.waitForFinished(timeoutMs)) << "Quit did not end the program";
    EXPECT_EQ(first.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Desktops, SecondLaunchTest,
                         ::testing::Values(Desktop{"TrayAndSessionBus", true, true},
                                           Desktop{"NoTrayNoSessionBus", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A panel whose tray is a StatusNotifierItem host keeps the icon's place to itself. The popover opens
// where the user last clicked the icon, also when a later launch opens it with the pointer elsewhere;
// before any click, at the pointer; always whole inside the area the panels leave free.
TEST(StatusNotifierTrayTest, ALaterLaunchOpensThePopoverWhereTheIconWasLastClicked)
{
    const x11probe::BottomPanel panel(32);
    std::optional<QRect> free;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            free = x11probe::workArea();
            return free && free->bottom() < panel.geometry().top();
        },
        timeoutMs))
        << "the window manager keeps no room for the bottom panel";
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning()) << "no session bus of the test's own";
    FakeStatusNotifierWatcher watcher(bus.address());
    ASSERT_TRUE(watcher.isRegistered());

    QTemporaryDir home;
    QSettingsUserDefaults(home.filePath(QStringLiteral("config/Sondrel/Sondrel.json")))
        .setBool(QStringLiteral("hasCompletedOnboarding"), true);
    QProcessEnvironment environment = sondrelprogram::userEnvironment(home);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    QProcess program;
    sondrelprogram::start(program, environment);
    ASSERT_TRUE(program.waitForStarted(timeoutMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.hasItem(); }, timeoutMs)) << "the icon did not go on the bus";

    const auto popover = [] {
        return windowWhere([](const auto& window) { return window.geometry.width() == 260; });
    };
    const auto openedPopover = [&]() -> QRect {
        std::optional<x11probe::ManagedWindow> opened;
        if (!QTest::qWaitFor([&] { return (opened = popover()).has_value(); }, timeoutMs))
            return {};
        return opened->geometry;
    };
    const auto launchAgain = [&] {
        QProcess later;
        sondrelprogram::start(later, environment, QProcess::MergedChannels);
        // The watcher answers the launch's tray from this thread's event loop meanwhile.
        ASSERT_TRUE(QTest::qWaitFor([&] { return later.state() == QProcess::NotRunning; }, timeoutMs))
            << "the later launch runs on";
        EXPECT_EQ(later.exitCode(), 0);
        EXPECT_TRUE(QString::fromUtf8(later.readAll())
                        .contains("[Sondrel] Sondrel is already running: its menu opens, and this launch ends"));
    };

    // Before any click: under the pointer.
    const QPoint pointer(300, 400);
    ASSERT_TRUE(movePointer(pointer));
    launchAgain();
    QRect opened = openedPopover();
    ASSERT_TRUE(opened.isValid()) << "a later launch opened no popover";
    EXPECT_LE(std::abs(opened.center().x() - pointer.x()), 1);
    EXPECT_GT(opened.top(), pointer.y());
    EXPECT_LT(opened.top(), pointer.y() + 10);
    EXPECT_TRUE(free->contains(opened));

    // The user clicks the icon in the bottom panel: the open popover closes, the next click opens it
    // over the panel, centred on the click.
    const QPoint click(1000, panel.geometry().center().y());
    ASSERT_TRUE(movePointer(click));
    watcher.activate(click);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popover(); }, timeoutMs)) << "a click on the icon did not close it";
    watcher.activate(click);
    opened = openedPopover();
    ASSERT_TRUE(opened.isValid()) << "a click on the icon opened no popover";
    QTest::qWait(300);
    const QImage seen = screenPicture(opened.united(panel.geometry()).adjusted(0, -8, 0, 0));
    QDir().mkpath(QStringLiteral(SONDREL_SCREENSHOT_DIR));
    seen.save(QDir(QStringLiteral(SONDREL_SCREENSHOT_DIR)).filePath(QStringLiteral("Popover-statusNotifierClick.png")));
    const auto overTheClick = [&](const QRect& shown) {
        EXPECT_LE(std::abs(shown.center().x() - click.x()), 1) << "not centred on the click";
        EXPECT_EQ(shown.bottom(), free->bottom()) << "not right over the panel";
        EXPECT_TRUE(free->contains(shown)) << "over the panel or off the screen";
    };
    overTheClick(opened);
    watcher.activate(click);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popover(); }, timeoutMs)) << "a click on the icon did not close it";

    // With the pointer far from the icon, a later launch opens it where the icon was clicked.
    ASSERT_TRUE(movePointer(QPoint(200, 300)));
    launchAgain();
    opened = openedPopover();
    ASSERT_TRUE(opened.isValid()) << "a later launch opened no popover";
    overTheClick(opened);

    // Its last row is Quit.
    QTest::qWait(300);
    ASSERT_TRUE(x11probe::click(QPoint(opened.center().x(), opened.bottom() - 20)));
    ASSERT_TRUE(program.waitForFinished(timeoutMs)) << "Quit did not end the program";
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
