/*
 * Gives integration tests direct Xlib access to the X server and its EWMH window manager: reading
 * root-window properties, making and tagging test windows, sending requests and holding selections
 * or panel struts. Most free functions open a connection for a single call and close it before
 * returning. Window, SelectionHolder and BottomPanel instead keep one connection in their State
 * for as long as they live, so their windows go away with them. Requests to the window manager are
 * client messages sent to the root window. Waits poll the root window's lists with QTest::qWaitFor
 * until readyDeadlineMs runs out.
 */
#include "X11Probe.h"

#include <QProcess>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <array>

namespace x11probe {

bool isKeyDown(const char* keysymName)
{
    // A fresh connection for each call; with no server to reach, the key reads as up.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // XQueryKeymap fills 32 bytes, one bit for each keycode from 0 to 255, set while that key is
    // down.
    char keys[32] = {};
    XQueryKeymap(display, keys);
    // An unknown name gives NoSymbol and then keycode 0, which the check below treats as not down.
    const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(keysymName));
    XCloseDisplay(display);
    // The bit for keycode k is bit k%8 of byte k/8; keycode 64, for example, is bit 0 of byte 8.
    return key && (keys[key / 8] & (1 << (key % 8)));
}

struct Window::State {
    // Opened when State is built; every request the Window makes goes over this connection until
    // the destructor closes it.
    Display* display = XOpenDisplay(nullptr);
    ::Window window = None;

    ::Window activeWindow() const
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 0, 1,
                           False, XA_WINDOW, &type, &format, &items, &remaining, &data);
        // Xlib hands back format-32 items as longs whatever their size on the wire, so the one
        // item is read as a long; anything else gives None.
        const ::Window active = data && items == 1 ? ::Window(*reinterpret_cast<long*>(data)) : None;
        if (data)
            XFree(data);
        return active;
    }
};

Window::Window(const char* instanceName, const char* className, const char* property, const char* value)
    : m_state(std::make_unique<State>())
{
    Display* display = m_state->display;
    m_state->window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
    // XClassHint's fields are plain char*, hence the casts; WM_CLASS gets the instance name, then
    // the class name.
    XClassHint hint{const_cast<char*>(instanceName), const_cast<char*>(className)};
    XSetClassHint(display, m_state->window, &hint);
    if (property) {
        // Format 8 with qstrlen bytes writes the value without its terminating zero, typed as
        // UTF8_STRING.
        XChangeProperty(display, m_state->window, XInternAtom(display, property, False),
                        XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(value), int(qstrlen(value)));
    }
    // Requests wait in Xlib's buffer until flushed; the flush lets the window manager see the
    // mapped window before the test's next request.
    XMapRaised(display, m_state->window);
    XFlush(display);
}

Window::~Window()
{
    XDestroyWindow(m_state->display, m_state->window);
    XCloseDisplay(m_state->display);
}

namespace {

// A request to the window manager about one of its windows.
void sendToWindowManager(Display* display, ::Window window, const char* message, std::array<long, 5> data)
{
    // Zeroed, so the unused data slots and fields go out as 0.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, message, False);
    // Format 32 makes the five data slots longs, filled from data in order.
    event.xclient.format = 32;
    std::copy(data.begin(), data.end(), event.xclient.data.l);
    // EWMH window managers take these requests from the root window with these masks; sent to the
    // client window alone, the message would not reach them.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Flushed here because callers may close the connection right after.
    XFlush(display);
}

} // namespace

bool click(const QPoint& point)
{
    QProcess xdotool;
    // Needs xdotool on the PATH; the point is in root-window coordinates, and button 1 clicks
    // there.
    xdotool.start(QStringLiteral("xdotool"),
                  {"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"});
    // False when xdotool fails to start, is still running at the deadline, or exits with a
    // non-zero code.
    return xdotool.waitForFinished(readyDeadlineMs) && xdotool.exitCode() == 0;
}

void closeWindow(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    // The source 2 is a pager: the user's own request.
    sendToWindowManager(display, window, "_NET_CLOSE_WINDOW", {CurrentTime, 2, 0, 0, 0});
    // The request already left with the flush in sendToWindowManager, so the connection can close
    // without waiting for an answer.
    XCloseDisplay(display);
}

bool Window::activate()
{
    // The window manager ignores requests about a window it does not manage yet.
    return waitUntilManaged() && x11probe::activate(m_state->window);
}

unsigned long Window::id() const
{
    return m_state->window;
}

void Window::setType(const char* type)
{
    setTypes({type});
}

void Window::setTypes(std::initializer_list<const char*> types)
{
    Display* display = m_state->display;
    // Atom is unsigned long, the element type Xlib takes for format-32 data, so the list's buffer
    // goes to the server as it is.
    QList<Atom> atoms;
    for (const char* type : types)
        atoms.append(XInternAtom(display, type, False));
    // PropModeReplace drops any earlier types; the types keep the order the caller gave.
    XChangeProperty(display, m_state->window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.constData()), int(atoms.size()));
    XFlush(display);
}

void Window::setTransientFor(unsigned long owner)
{
    // Sets WM_TRANSIENT_FOR to the owner's id.
    XSetTransientForHint(m_state->display, m_state->window, owner);
    XFlush(m_state->display);
}

bool Window::addState(const char* state)
{
    Display* display = m_state->display;
    // The message slots are the add action 1, this state atom, no second state, and source 2.
    const Atom atom = XInternAtom(display, state, False);
    // Add the state, asked as a pager would.
    sendToWindowManager(display, m_state->window, "_NET_WM_STATE", {1, long(atom), 0, 2, 0});
    // Polls the window's own _NET_WM_STATE, which the window manager rewrites once it has applied
    // the request; qWaitFor runs Qt events between tries and gives false at the deadline.
    return QTest::qWaitFor(
        [&] {
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long remaining = 0;
            unsigned char* data = nullptr;
            // Reads up to 64 atoms of the list.
            XGetWindowProperty(display, m_state->window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False,
                               XA_ATOM, &type, &format, &items, &remaining, &data);
            bool found = false;
            for (unsigned long i = 0; data && i < items; ++i)
                found = found || reinterpret_cast<const long*>(data)[i] == long(atom);
            if (data)
                XFree(data);
            return found;
        },
        readyDeadlineMs);
}

bool Window::waitUntilManaged()
{
    // A window counts as managed once its id shows in the root's stacking list.
    return QTest::qWaitFor([this] { return stackingOrder().contains(m_state->window); }, readyDeadlineMs);
}

namespace {

// A property of the root window that holds window ids, as the window manager set it.
QList<unsigned long> rootWindowList(const char* property)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    QList<unsigned long> windows;
    // The length is counted in 32-bit units, so up to 4096 ids are read; a missing property, a
    // failed read or a format other than 32 leaves the list empty.
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, property, False), 0, 4096, False,
                           XA_WINDOW, &type, &format, &items, &remaining, &data) == Success &&
        data && format == 32) {
        const auto* ids = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < items; ++i)
            windows.append(static_cast<unsigned long>(ids[i]));
    }
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return windows;
}

} // namespace

bool activate(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // From a pager: the window manager does as asked.
    sendToWindowManager(display, window, "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0});
    XCloseDisplay(display);
    // The wait reads the active window over fresh connections, so closing this one first costs
    // nothing.
    return waitUntilActive(window);
}

bool waitUntilActive(unsigned long window, int timeoutMs)
{
    // Each try reads _NET_ACTIVE_WINDOW again through activeWindow.
    return QTest::qWaitFor([window] { return activeWindow() == window; }, timeoutMs);
}

unsigned long activeWindow()
{
    // An empty or missing property gives 0, the same value as None.
    return rootWindowList("_NET_ACTIVE_WINDOW").value(0, 0);
}

QList<unsigned long> stackingOrder()
{
    return rootWindowList("_NET_CLIENT_LIST_STACKING");
}

QList<ManagedWindow> managedWindows()
{
    QList<ManagedWindow> windows;
    // This connection serves the class and geometry lookups; rootWindowList opens its own for the
    // list of ids.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return windows;
    for (const unsigned long id : rootWindowList("_NET_CLIENT_LIST")) {
        ManagedWindow window{.id = id};
        XClassHint hint{};
        // A window without WM_CLASS keeps an empty class name.
        if (XGetClassHint(display, id, &hint)) {
            window.className = QString::fromLocal8Bit(hint.res_class);
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        XWindowAttributes attributes;
        ::Window child = None;
        int x = 0;
        int y = 0;
        // A reparenting window manager puts the client inside a frame, so the attributes' own x
        // and y would be relative to that frame; translating the client's origin to the root gives
        // its place on the screen. If either call fails, geometry stays an empty QRect.
        if (XGetWindowAttributes(display, id, &attributes) &&
            XTranslateCoordinates(display, id, DefaultRootWindow(display), 0, 0, &x, &y, &child))
            window.geometry = QRect(x, y, attributes.width, attributes.height);
        windows.append(window);
    }
    XCloseDisplay(display);
    return windows;
}

namespace {

// A connection of its own with one window on it, both gone with the object.
struct OwnWindow {
    OwnWindow() = default;
    // Copying is deleted because the destructor closes the connection; a copy would close it
    // twice.
    OwnWindow(const OwnWindow&) = delete;
    OwnWindow& operator=(const OwnWindow&) = delete;
    ~OwnWindow()
    {
        // Without a server there is no window or connection to release.
        if (!display)
            return;
        if (window != None)
            XDestroyWindow(display, window);
        XCloseDisplay(display);
    }

    // Each instance opens its own connection as it is built, before the derived constructor's body
    // runs.
    Display* display = XOpenDisplay(nullptr);
    ::Window window = None;
};

} // namespace

struct SelectionHolder::State : OwnWindow {};

SelectionHolder::SelectionHolder(const char* selection) : m_state(std::make_unique<State>())
{
    Display* display = m_state->display;
    if (!display)
        return;
    // A 1×1 window that is never mapped, used only as the owner.
    m_state->window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, XInternAtom(display, selection, False), m_state->window, CurrentTime);
    XSync(display, False);
}

// Defined here, where State is complete; the OwnWindow base then destroys the window and closes
// the connection, which gives the selection up.
SelectionHolder::~SelectionHolder() = default;

unsigned long selectionOwner(const char* selection)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    // None, that is 0, when no client holds it.
    const ::Window owner = XGetSelectionOwner(display, XInternAtom(display, selection, False));
    XCloseDisplay(display);
    return owner;
}

std::optional<QRect> workArea()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<QRect> area;
    // Reads four cardinals, the first desktop's x, y, width and height; later desktops' values
    // follow in the property but are not read.
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_WORKAREA", False), 0, 4,
                           False, XA_CARDINAL, &type, &format, &items, &remaining, &data) == Success &&
        data && format == 32 && items >= 4) {
        const auto* values = reinterpret_cast<const long*>(data);
        area = QRect(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
    }
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return area;
}

struct BottomPanel::State : OwnWindow {
    // Set by the constructor to where the panel asked to be, not read back from the server.
    QRect geometry;
};

BottomPanel::BottomPanel(int height) : m_state(std::make_unique<State>())
{
    Display* display = m_state->display;
    if (!display)
        return;
    const int width = DisplayWidth(display, DefaultScreen(display));
    // On a 1024×768 screen with height 40, top is 728 and the geometry is (0, 728, 1024, 40).
    const int top = DisplayHeight(display, DefaultScreen(display)) - height;
    m_state->geometry = QRect(0, top, width, height);
    m_state->window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, top, unsigned(width),
                                          unsigned(height), 0, 0, 0x303030);
    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, m_state->window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
    // left, right, top, bottom, then the start and end of each edge's strip.
    const std::array<long, 12> strut{0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
    // The partial strut reserves height pixels at the bottom along x from 0 to width-1, 0 to 1023
    // on a 1024-pixel screen.
    XChangeProperty(display, m_state->window, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut.data()), int(strut.size()));
    // _NET_WM_STRUT takes the first four values of the same array, the left, right, top and bottom
    // widths.
    XChangeProperty(display, m_state->window, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut.data()), 4);
    XClassHint hint{const_cast<char*>("panel"), const_cast<char*>("BottomPanel")};
    XSetClassHint(display, m_state->window, &hint);
    // Where it asks to be, or the window manager places it where it sees fit.
    XSizeHints size{};
    // USPosition and USSize mark the position and size as the user's own choice.
    size.flags = USPosition | USSize;
    size.x = 0;
    size.y = top;
    size.width = width;
    size.height = height;
    XSetWMNormalHints(display, m_state->window, &size);
    XMapRaised(display, m_state->window);
    XFlush(display);
}

BottomPanel::~BottomPanel() = default;

QRect BottomPanel::geometry() const
{
    return m_state->geometry;
}

} // namespace x11probe
