#include "platform/linux/X11Workspace.h"

#include "platform/linux/X11Support.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstring>

namespace {

// A window property of `type` with 8- or 32-bit items; nothing when it is missing or of another type.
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

// The desktop-entry id a window names itself: GTK's application id, or KDE's desktop file.
std::optional<QString> announcedDesktopEntry(Display* display, Window window)
{
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    for (const char* name : {"_GTK_APPLICATION_ID", "_KDE_NET_WM_DESKTOP_FILE"}) {
        if (const std::optional<QByteArray> value = property(display, window, name, utf8); value && !value->isEmpty()) {
            QString id = QString::fromUtf8(*value);
            if (id.endsWith(QLatin1String(".desktop")))
                id.chop(int(qstrlen(".desktop")));
            return id;
        }
    }
    return std::nullopt;
}

} // namespace

struct X11Workspace::Connection {
    x11::DisplayPtr display = x11::openDisplay();
};

X11Workspace::X11Workspace(QStringList desktopEntryFolders)
    : m_connection(std::make_unique<Connection>()), m_desktopEntries(std::move(desktopEntryFolders))
{
}

X11Workspace::~X11Workspace() = default;

std::optional<QString> X11Workspace::frontmostApplicationId()
{
    Display* display = m_connection->display.get();
    if (!display)
        return std::nullopt;
    // The window may close while it is being read.
    x11::ErrorTrap trap(display);
    const Window window = activeWindow(display);
    if (window == None)
        return std::nullopt;

    std::optional<QString> announced = announcedDesktopEntry(display, window);
    XClassHint hint{};
    const Status hasClass = XGetClassHint(display, window, &hint);
    const x11::XPtr<char> instanceName(hint.res_name);
    const x11::XPtr<char> className(hint.res_class);
    if (trap.finish() != Success)
        return std::nullopt;
    if (announced)
        return announced;
    if (!hasClass || !className || !*className.get())
        return std::nullopt;

    const QString instance = QString::fromLocal8Bit(instanceName ? instanceName.get() : "");
    const QString windowClass = QString::fromLocal8Bit(className.get());
    return m_desktopEntries.idForWindow(instance, windowClass).value_or(windowClass);
}
