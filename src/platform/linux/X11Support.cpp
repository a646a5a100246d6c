#include "platform/linux/X11Support.h"

#include <X11/Xatom.h>
#include <cstring>

namespace x11 {

namespace {

// Xlib's error handler is process-wide; traps nest, and each keeps the code of the first error
// raised while it is the innermost one.
int trappedError = Success;

int recordError(Display*, XErrorEvent* event)
{
    if (trappedError == Success)
        trappedError = event->error_code;
    return 0;
}

} // namespace

DisplayPtr openDisplay()
{
    return DisplayPtr(XOpenDisplay(nullptr));
}

ErrorTrap::ErrorTrap(Display* display)
    : m_display(display), m_previous(XSetErrorHandler(recordError)), m_outerError(trappedError)
{
    trappedError = Success;
}

ErrorTrap::~ErrorTrap()
{
    XSync(m_display, False);
    XSetErrorHandler(m_previous);
    trappedError = m_outerError;
}

int ErrorTrap::finish()
{
    XSync(m_display, False);
    const int error = trappedError;
    trappedError = Success;
    return error;
}

std::optional<QByteArray> property(Display* display, Window window, const char* name, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* raw = nullptr;
    const int status = XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                                          &actualType, &format, &items, &remaining, &raw);
    const x11::XPtr<unsigned char> data(raw);
    if (status != Success || actualType != type || !data)
        return std::nullopt;
    const std::size_t itemSize = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
    return QByteArray(reinterpret_cast<const char*>(data.get()), qsizetype(items * itemSize));
}

Window activeWindow(Display* display)
{
    const std::optional<QByteArray> value =
        property(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (!value || value->size() < qsizetype(sizeof(long)))
        return None;
    long window = 0;
    std::memcpy(&window, value->constData(), sizeof window);
    return Window(window);
}

} // namespace x11
