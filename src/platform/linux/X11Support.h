#pragma once

// Qt first: Xlib defines macros (Bool, Status) that clash with Qt's names.
#include <QByteArray>

#include <X11/Xlib.h>
#include <memory>
#include <optional>

// RAII for the Xlib resources of the X11 backends. Each backend opens its own connection, so none
// depends on the toolkit's.
namespace x11 {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// A connection to the X server named by $DISPLAY; empty when there is none.
DisplayPtr openDisplay();

template <typename T> struct XFreeDeleter {
    void operator()(T* data) const { XFree(data); }
};
// Memory that Xlib allocated (window properties, class hints' strings, device lists).
template <typename T> using XPtr = std::unique_ptr<T, XFreeDeleter<T>>;

// Collects the X protocol errors of the requests sent while it lives, instead of Xlib's default
// handler ending the process. Errors arrive asynchronously: finish() syncs with the server first.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // The error code of the first failed request (e.g. BadWindow), or Success.
    int finish();

private:
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*);
    int m_outerError;
};

// A window property of `type` with 8- or 32-bit items; nothing when it is missing or of another type.
std::optional<QByteArray> property(Display* display, Window window, const char* name, Atom type);

// The window the window manager names active (_NET_ACTIVE_WINDOW); None when there is none.
Window activeWindow(Display* display);

} // namespace x11
