/*
 * Runs Xvfb as a child process and learns its display number through -displayfd. It then opens one
 * Xlib connection of its own, which it uses for the windows, the active-window property and the
 * pointer. Monitors are set and checked by running xrandr with DISPLAY pointed at this server.
 * Failures leave text in m_failure. The methods that use m_connection need isRunning() to be true.
 * The destructor destroys the windows it made, closes the connection, and only then stops the
 * server.
 */
#include "PrivateXServer.h"

#include "ReadyDeadline.h"
#include "StopProcess.h"

#include <QProcessEnvironment>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr int timeoutMs = readyDeadlineMs;

// Returning 0 keeps Xlib's default handler, which ends the program, from running on errors about a
// window that is gone.
int ignoreError(Display* /*display*/, XErrorEvent* /*error*/)
{
    return 0;
}

// A monitor's geometry as xrandr takes it, with the physical size of a 96 dpi screen.
QString xrandrGeometry(const QRect& area)
{
    // Millimetres at 96 dpi are pixels × 25.4 / 96, written here in integer arithmetic. For
    // example, 1920×1080 at 0,0 gives "1920/508x1080/285+0+0". setMonitors looks for this same
    // text in xrandr's listing.
    return QStringLiteral("%1/%2x%3/%4+%5+%6")
        .arg(area.width())
        .arg(area.width() * 254 / 960)
        .arg(area.height())
        .arg(area.height() * 254 / 960)
        .arg(area.x())
        .arg(area.y());
}

} // namespace

// The windows are the ones addWindow made, kept so the destructor can destroy them.
struct PrivateXServer::Connection {
    Display* display = nullptr;
    QList<::Window> windows;
};

PrivateXServer::PrivateXServer(QSize size)
{
    // -noreset: the monitors would go with the server's reset when its last client leaves.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-noreset")});
    // The server writes its display's number once it takes connections.
    if (!QTest::qWaitFor([this] { return m_server.canReadLine() || m_server.state() == QProcess::NotRunning; },
                         timeoutMs) ||
        !m_server.canReadLine()) {
        m_failure = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
        return;
    }
    // For example, the line "1\n" becomes ":1".
    m_name = QLatin1Char(':') + QString::fromLatin1(m_server.readLine().trimmed());
    Display* display = XOpenDisplay(m_name.toLocal8Bit().constData());
    if (!display) {
        m_failure = QStringLiteral("cannot connect to Xvfb on ") + m_name;
        return;
    }
    // m_connection is set only after a successful XOpenDisplay, so isRunning() means both that the
    // server started and that it accepts this client.
    m_connection = std::make_unique<Connection>();
    m_connection->display = display;
}

PrivateXServer::~PrivateXServer()
{
    if (m_connection) {
        for (const ::Window window : m_connection->windows)
            XDestroyWindow(m_connection->display, window);
        XCloseDisplay(m_connection->display);
    }
    // The server is stopped last, after its client has closed its connection.
    stopProcess(m_server, timeoutMs);
}

bool PrivateXServer::runXrandr(const QStringList& arguments, QByteArray* output)
{
    QProcess xrandr;
    // DISPLAY is set to this server so that xrandr cannot change the display the test runs under.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_name);
    xrandr.setProcessEnvironment(environment);
    xrandr.start(QStringLiteral("xrandr"), arguments);
    const bool finished = xrandr.waitForFinished(timeoutMs);
    if (output)
        *output = xrandr.readAllStandardOutput();
    // A time-out, a crash or a non-zero exit all count as failure. The message says "not
    // installed" when the process could not start at all.
    if (!finished || xrandr.exitStatus() != QProcess::NormalExit || xrandr.exitCode() != 0) {
        m_failure =
            QStringLiteral("xrandr %1 failed: %2")
                .arg(arguments.join(QLatin1Char(' ')), xrandr.error() == QProcess::FailedToStart
                                                           ? QStringLiteral("not installed")
                                                           : QString::fromLocal8Bit(xrandr.readAllStandardError()));
        return false;
    }
    return true;
}

bool PrivateXServer::setMonitors(const QList<Monitor>& monitors)
{
    // The first monitor takes over Xvfb's one output, "screen", whose own monitor would else cover
    // all the others; the rest have no output.
    for (qsizetype i = 0; i < monitors.size(); ++i) {
        // The first --setmonitor that fails stops the rest, and m_failure is already set.
        if (!runXrandr({QStringLiteral("--setmonitor"), monitors[i].name, xrandrGeometry(monitors[i].geometry),
                        i == 0 ? QStringLiteral("screen") : QStringLiteral("none")}))
            return false;
    }
    QByteArray listed;
    const bool arranged = QTest::qWaitFor(
        [&] {
            // When xrandr itself fails, returning true ends the wait at once. m_failure is already
            // set, which the check after the wait tells apart from a match.
            if (!runXrandr({QStringLiteral("--listmonitors")}, &listed))
                return true;
            // The count line must match exactly, so any extra monitor fails the match.
            if (!listed.startsWith("Monitors: " + QByteArray::number(monitors.size()) + '\n'))
                return false;
            for (const Monitor& monitor : monitors) {
                if (!listed.contains(' ' + monitor.name.toLatin1() + ' ' + xrandrGeometry(monitor.geometry).toLatin1()))
                    return false;
            }
            return true;
        },
        timeoutMs);
    if (arranged && m_failure.isEmpty())
        return true;
    if (m_failure.isEmpty())
        m_failure = QStringLiteral("the monitors are not as set: ") + QString::fromLocal8Bit(listed);
    return false;
}

// Needs isRunning(). The XSync makes the window exist and be mapped on the server before its id is
// returned.
unsigned long PrivateXServer::addWindow(const QRect& geometry)
{
    Display* display = m_connection->display;
    const ::Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), geometry.x(), geometry.y(),
                                                unsigned(geometry.width()), unsigned(geometry.height()), 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    m_connection->windows.append(window);
    return window;
}

void PrivateXServer::activate(unsigned long window)
{
    Display* display = m_connection->display;
    const long id = long(window);
    // Format 32 property data is passed to Xlib as long, hence the copy into a long. The XSync
    // lets other clients see the new value once this returns.
    XChangeProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_ACTIVE_WINDOW", False), XA_WINDOW,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&id), 1);
    XSync(display, False);
}

void PrivateXServer::movePointer(const QPoint& position)
{
    Display* display = m_connection->display;
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, position.x(), position.y());
    XSync(display, False);
}

// Needs isRunning(). The first XSync delivers errors from earlier requests to the previous
// handler, so only this lookup's errors are ignored.
std::optional<QRect> PrivateXServer::mappedGeometry(unsigned long window) const
{
    Display* display = m_connection->display;
    // A window that is gone is not mapped either, rather than the end of the test.
    XSync(display, False);
    const auto previous = XSetErrorHandler(ignoreError);
    XWindowAttributes attributes{};
    int x = 0;
    int y = 0;
    ::Window child = None;
    // IsViewable also requires every ancestor to be mapped. XTranslateCoordinates gives the
    // position on the root window, whereas attributes.x and attributes.y are relative to the
    // parent.
    const bool mapped = XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
                        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    // The XSync makes any error from these requests reach ignoreError before the previous handler
    // comes back.
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!mapped)
        return std::nullopt;
    return QRect(x, y, attributes.width, attributes.height);
}
