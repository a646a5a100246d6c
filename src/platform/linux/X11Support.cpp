#include "platform/linux/X11Support.h"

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

} // namespace x11
