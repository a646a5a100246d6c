#include "platform/linux/XInput2MouseDownMonitor.h"

#include "platform/MouseMonitorList.h"

// Xlib defines macros (Status, Bool) that Qt's headers must not see.
// clang-format off
#include "platform/linux/XInput2RawEvents.h"
// clang-format on

#include <vector>

namespace {

constexpr int leftButton = 1;
constexpr int rightButton = 3;
// Deeper than any real window tree; ends the walk should the server keep answering with children.
constexpr int maxWindowDepth = 64;

// The windows under the pointer, from the root's child (a top-level window or the window manager's
// frame) down to the deepest one. A window that goes away during the walk ends it there.
std::vector<Window> windowsUnderPointer(Display* display)
{
    std::vector<Window> path;
    x11::ErrorTrap trap(display);
    Window current = DefaultRootWindow(display);
    for (int depth = 0; depth < maxWindowDepth; ++depth) {
        Window root = None;
        Window child = None;
        int rootX = 0;
        int rootY = 0;
        int x = 0;
        int y = 0;
        unsigned int buttons = 0;
        if (!XQueryPointer(display, current, &root, &child, &rootX, &rootY, &x, &y, &buttons) || child == None)
            break;
        path.push_back(child);
        current = child;
    }
    trap.finish();
    return path;
}

} // namespace

struct XInput2MouseDownMonitor::Private {
    explicit Private(WindowTest test) : isOwnWindow(std::move(test)) {}
    void handleRawPress(int button);

    WindowTest isOwnWindow;
    XInput2RawEvents events{[this](XEvent&, const XIRawEvent* raw) {
        if (raw && raw->evtype == XI_RawButtonPress)
            handleRawPress(raw->detail);
    }};
    MouseMonitorList monitors;
};

void XInput2MouseDownMonitor::Private::handleRawPress(int button)
{
    // Presses read while the selection ends, with nobody left to tell, cost no round trips.
    if ((button != leftButton && button != rightButton) || monitors.isEmpty())
        return;
    for (const Window window : windowsUnderPointer(events.display())) {
        if (isOwnWindow && isOwnWindow(quint64(window)))
            return;
    }
    monitors.deliver(button == leftButton ? Button::left : Button::right);
}

XInput2MouseDownMonitor::XInput2MouseDownMonitor(WindowTest isOwnWindow)
    : d(std::make_unique<Private>(std::move(isOwnWindow)))
{
}

XInput2MouseDownMonitor::~XInput2MouseDownMonitor() = default;

std::optional<MouseDownMonitor::Token> XInput2MouseDownMonitor::addGlobalMonitor(Handler handler)
{
    if (!d->events.isAvailable())
        return std::nullopt;
    const bool first = d->monitors.isEmpty();
    const Token token = d->monitors.add(std::move(handler));
    if (first && !d->events.select({XI_RawButtonPress})) {
        d->monitors.remove(token);
        return std::nullopt;
    }
    return token;
}

void XInput2MouseDownMonitor::removeMonitor(Token token)
{
    // The presses still queued when the last monitor goes are dropped, not handed to a later one.
    if (d->monitors.remove(token) && d->monitors.isEmpty())
        d->events.select({});
}
