#include "PrivateXServer.h"
#include "ReadyDeadline.h"
#include "X11Peer.h"

#include <QSize>
#include <QTest>

#include <gtest/gtest.h>
#include <optional>

// The recording overlay on a desktop of two monitors side by side that Qt scales by 2, in a program
// of its own: it goes to the monitor of the window dictated into, wherever the pointer is. Qt's
// coordinates of a scaled screen keep its top-left corner and halve its size, so a window's place in
// the X server's pixels is, past the first half of a screen, outside every screen in Qt's coordinates.
namespace {

constexpr int timeoutMs = readyDeadlineMs;
constexpr int scale = 2;

const PrivateXServer::Monitor left{QStringLiteral("left"), QRect(0, 0, 1024, 768)};
const PrivateXServer::Monitor right{QStringLiteral("right"), QRect(1024, 0, 1280, 1024)};

// Centred on the monitor and 80 above its bottom, 200 by 50, all in Qt's coordinates: in the
// server's pixels, each of those is twice as long.
QRect overlayOn(const QRect& monitor)
{
    const QSize size(200 * scale, 50 * scale);
    const int x = monitor.x() + (monitor.width() - size.width()) / 2;
    const int y = monitor.y() + monitor.height() - 80 * scale - size.height();
    return {QPoint(x, y), size};
}

struct Showing {
    QByteArray screen;
    unsigned long window = 0;
};

std::optional<Showing> show(X11Peer& host, const QByteArray& tag)
{
    host.send("show " + tag + '\n');
    const std::optional<QByteArray> shown = host.waitForLine("shown " + tag, timeoutMs);
    if (!shown)
        return std::nullopt;
    const QList<QByteArray> words = shown->split(' ');
    return Showing{words.value(0), words.value(3).toULong()};
}

TEST(RecordingOverlayScaledScreensX11Test, TheOverlayGoesToTheMonitorOfTheActiveWindowInTheServersPixels)
{
    PrivateXServer server(QSize(2304, 1024));
    ASSERT_TRUE(server.isRunning()) << server.failure().toStdString();
    ASSERT_TRUE(server.setMonitors({left, right})) << server.failure().toStdString();
    // Each window's middle lies on its monitor in the server's pixels, and off both in Qt's.
    const unsigned long onTheLeft = server.addWindow(QRect(600, 420, 300, 200));
    const unsigned long onTheRight = server.addWindow(QRect(1800, 600, 400, 300));

    X11Peer host(QStringLiteral(SONDREL_OVERLAY_HOST), {},
                 {QStringLiteral("DISPLAY=") + server.name(), QStringLiteral("QT_QPA_PLATFORM=xcb"),
                  QStringLiteral("QT_SCALE_FACTOR=%1").arg(scale),
                  // As the other suites draw: the GL driver that Qt would load leaks at exit.
                  QStringLiteral("QT_QUICK_BACKEND=software")});
    ASSERT_TRUE(host.waitForLine("ready", timeoutMs)) << "the overlay's host did not start";

    // Its first showing makes the window; the second moves it from one monitor to the other.
    struct Case {
        const char* tag;
        unsigned long active;
        QPoint pointer;
        PrivateXServer::Monitor monitor;
    };
    for (const Case& c :
         {Case{"first", onTheLeft, QPoint(2000, 900), left}, Case{"second", onTheRight, QPoint(100, 100), right}}) {
        SCOPED_TRACE(c.tag);
        server.activate(c.active);
        // The pointer on the other monitor: the screen of the pointer is not the answer.
        server.movePointer(c.pointer);
        const std::optional<Showing> showing = show(host, c.tag);
        ASSERT_TRUE(showing) << "the overlay's host did not show it";
        EXPECT_EQ(showing->screen.toStdString(), c.monitor.name.toStdString());
        std::optional<QRect> placed;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                placed = server.mappedGeometry(showing->window);
                return placed == overlayOn(c.monitor.geometry);
            },
            timeoutMs))
            << "placed at " << (placed ? placed->x() : -1) << "," << (placed ? placed->y() : -1);
        host.send("hide\n");
    }
}

} // namespace
