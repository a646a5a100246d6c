#include "platform/linux/X11DesktopDisplay.h"

#include <QByteArray>
#include <QSocketNotifier>

// clang-format off
#include "platform/linux/X11Support.h"
// clang-format on

#include <X11/extensions/Xfixes.h>

struct X11DesktopDisplay::Connection {
    x11::DisplayPtr display;
    Atom compositorSelection = None;
    int fixesEventBase = 0;
    bool compositing = false;
    std::unique_ptr<QSocketNotifier> notifier;

    bool compositorRuns() const { return XGetSelectionOwner(display.get(), compositorSelection) != None; }
};

namespace {

std::optional<QRect> activeWindowOn(Display* display)
{
    const Window window = x11::activeWindow(display);
    if (window == None)
        return std::nullopt;
    // The window may be gone by now.
    x11::ErrorTrap trap(display);
    XWindowAttributes attributes{};
    const Status read = XGetWindowAttributes(display, window, &attributes);
    int x = 0;
    int y = 0;
    Window child = None;
    const Bool translated =
        read ? XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child) : False;
    if (trap.finish() != Success || !read || !translated)
        return std::nullopt;
    return QRect(x, y, attributes.width, attributes.height);
}

} // namespace

X11DesktopDisplay::X11DesktopDisplay() : m_connection(std::make_unique<Connection>())
{
    Connection& c = *m_connection;
    c.display = x11::openDisplay();
    if (!c.display)
        return;
    Display* display = c.display.get();
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    c.compositorSelection = XInternAtom(display, selection.constData(), False);

    int fixesErrorBase = 0;
    if (XFixesQueryExtension(display, &c.fixesEventBase, &fixesErrorBase)) {
        // Asked for before the owner is read, so that a compositing manager starting in between is told.
        XFixesSelectSelectionInput(display, DefaultRootWindow(display), c.compositorSelection,
                                   XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                       XFixesSelectionClientCloseNotifyMask);
        c.notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
        QObject::connect(c.notifier.get(), &QSocketNotifier::activated, c.notifier.get(), [this] { readEvents(); });
    }
    c.compositing = c.compositorRuns();
    takeEvents(Events::Queued);
}

X11DesktopDisplay::~X11DesktopDisplay() = default;

void X11DesktopDisplay::readEvents()
{
    if (takeEvents(Events::QueuedAndArrived) && m_handler)
        m_handler();
}

bool X11DesktopDisplay::takeEvents(Events events)
{
    Connection& c = *m_connection;
    Display* display = c.display.get();
    const int mode = events == Events::Queued ? QueuedAlready : QueuedAfterFlush;
    const bool compositing = c.compositing;
    for (;;) {
        bool ownerChanged = false;
        while (XEventsQueued(display, mode) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == c.fixesEventBase + XFixesSelectionNotify)
                ownerChanged = true;
        }
        if (!ownerChanged)
            break;
        // A round trip: the events that come with its reply wait in the queue for the next pass.
        c.compositing = c.compositorRuns();
    }
    return c.compositing != compositing;
}

std::optional<QRect> X11DesktopDisplay::activeWindowGeometry()
{
    Display* display = m_connection->display.get();
    if (!display)
        return std::nullopt;
    const std::optional<QRect> geometry = activeWindowOn(display);
    // The query's round trips read whatever the server had sent into Xlib's queue, where the socket
    // notifier never sees it: a compositing manager that came or went meanwhile is handled here, and
    // told once the caller is done.
    if (takeEvents(Events::Queued) && m_connection->notifier) {
        QMetaObject::invokeMethod(
            m_connection->notifier.get(),
            [this] {
                if (m_handler)
                    m_handler();
            },
            Qt::QueuedConnection);
    }
    return geometry;
}

bool X11DesktopDisplay::isCompositing() const
{
    return m_connection->compositing;
}

void X11DesktopDisplay::setCompositingHandler(std::function<void()> handler)
{
    m_handler = std::move(handler);
}
