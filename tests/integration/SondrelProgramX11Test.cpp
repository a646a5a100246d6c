#include "ScreenPixels.h"
#include "TrayHost.h"
#include "X11Probe.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <optional>

// The program that scripts/run starts, as a user starts it on a desktop whose tray is trayer: its
// icon shows in the tray, a click on it opens the popover, and the popover's Quit ends it.
namespace {

constexpr int timeoutMs = 15000;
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

bool clickAt(const QPoint& point)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"});
    return xdotool.waitForFinished(5000) && xdotool.exitCode() == 0;
}

TEST(SondrelProgramX11Test, TheProgramShowsItsTrayIconAndQuitsFromItsPopover)
{
    TrayHost tray;
    ASSERT_TRUE(tray.isRunning()) << "trayer did not take the tray";
    const std::optional<x11probe::ManagedWindow> panel =
        windowWhere([](const auto& window) { return window.className.contains("trayer", Qt::CaseInsensitive); });
    ASSERT_TRUE(panel) << "trayer's panel is not on screen";

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(SONDREL_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(5000));

    // The icon docks in the panel: the panel then shows the microphone's access in green.
    QRect icon;
    const bool docked = QTest::qWaitFor(
        [&] {
            const std::optional<x11probe::ManagedWindow> now = windowWhere(
                [](const auto& window) { return window.className.contains("trayer", Qt::CaseInsensitive); });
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
    ASSERT_TRUE(clickAt(icon.center()));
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
    QTest::qWait(300);
    ASSERT_TRUE(clickAt(QPoint(popover->geometry.center().x(), popover->geometry.bottom() - 20)));

    ASSERT_TRUE(program.waitForFinished(timeoutMs)) << "Quit did not end the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
