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

X11DesktopDisplay::X11DesktopDisplay() : m_connection(std::make_unique<Connection>())
{
    Connection& c = *m_connection;
    c.display = x11::openDisplay();
    if (!c.display)
        return;
    Display* display = c.display.get();
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    c.compositorSelection = XInternAtom(display, selection.constData(), False);
    c.compositing = c.compositorRuns();

    int fixesErrorBase = 0;
    if (!XFixesQueryExtension(display, &c.fixesEventBase, &fixesErrorBase))
        return;
    XFixesSelectSelectionInput(display, DefaultRootWindow(display), c.compositorSelection,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
    XFlush(display);
    c.notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
    QObject::connect(c.notifier.get(), &QSocketNotifier::activated, c.notifier.get(), [this] { readEvents(); });
}

X11DesktopDisplay::~X11DesktopDisplay() = default;

void X11DesktopDisplay::readEvents()
{
    Connection& c = *m_connection;
    bool ownerChanged = false;
    while (XPending(c.display.get()) > 0) {
        XEvent event;
        XNextEvent(c.display.get(), &event);
        if (event.type == c.fixesEventBase + XFixesSelectionNotify)
            ownerChanged = true;
    }
    if (!ownerChanged)
        return;
    const bool compositing = c.compositorRuns();
    if (compositing == c.compositing)
        return;
    c.compositing = compositing;
    if (m_handler)
        m_handler();
}

std::optional<QRect> X11DesktopDisplay::activeWindowGeometry()
{
    Display* display = m_connection->display.get();
    if (!display)
        return std::nullopt;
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

bool X11DesktopDisplay::isCompositing() const
{
    return m_connection->compositing;
}

void X11DesktopDisplay::setCompositingHandler(std::function<void()> handler)
{
    m_handler = std::move(handler);
}
