#include "platform/linux/X11SelectionClaim.h"

// clang-format off
#include "platform/linux/X11Support.h"
// clang-format on

struct X11SelectionClaim::Connection {
    x11::DisplayPtr display;
    Window holder = None;
};

X11SelectionClaim::X11SelectionClaim() : m_connection(std::make_unique<Connection>())
{
    m_connection->display = x11::openDisplay();
}

X11SelectionClaim::~X11SelectionClaim() = default;

bool X11SelectionClaim::hasDisplay() const
{
    return m_connection->display != nullptr;
}

QByteArray X11SelectionClaim::displayName() const
{
    return m_connection->display ? QByteArray(DisplayString(m_connection->display.get())) : QByteArray();
}

bool X11SelectionClaim::isHeld() const
{
    return m_connection->holder != None;
}

bool X11SelectionClaim::take(const QByteArray& selection, const std::function<void()>& whileAlone)
{
    Display* display = m_connection->display.get();
    if (!display || isHeld())
        return isHeld();
    const Atom atom = XInternAtom(display, selection.constData(), False);
    // Never mapped; the server destroys it, and so gives up the selection, when the connection closes.
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, 0, 0);
    // Two launches at the same moment would otherwise both find the selection free and both take it:
    // while the server is grabbed, the look and the taking are one step.
    XGrabServer(display);
    bool taken = false;
    if (XGetSelectionOwner(display, atom) == None) {
        XSetSelectionOwner(display, atom, window, CurrentTime);
        taken = XGetSelectionOwner(display, atom) == window;
        if (taken && whileAlone)
            whileAlone();
    }
    XUngrabServer(display);
    if (!taken)
        XDestroyWindow(display, window);
    XFlush(display);
    if (taken)
        m_connection->holder = window;
    return taken;
}
