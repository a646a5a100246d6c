#include "platform/linux/X11Workspace.h"

#include "platform/linux/X11Support.h"

#include <QSet>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <array>
#include <cstring>
#include <iterator>
#include <unistd.h>

namespace {

using x11::activeWindow;
using x11::property;

// The 32-bit items of a property (windows, atoms, cardinals), which Xlib hands over as longs.
QList<long> longs(const std::optional<QByteArray>& value)
{
    QList<long> items;
    const qsizetype count = value ? value->size() / qsizetype(sizeof(long)) : 0;
    if (count == 0)
        return items;
    items.resize(count);
    std::memcpy(items.data(), value->constData(), std::size_t(count) * sizeof(long));
    return items;
}

// The window types of the window-manager conventions. A window lists its types in order of preference,
// vendor types (which we do not know) included, and is of the first one of these it lists.
constexpr const char* knownWindowTypes[] = {
    "_NET_WM_WINDOW_TYPE_NORMAL",     "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_TOOLBAR",    "_NET_WM_WINDOW_TYPE_MENU",    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_SPLASH",     "_NET_WM_WINDOW_TYPE_DIALOG",  "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_WINDOW_TYPE_COMBO",      "_NET_WM_WINDOW_TYPE_DND",
};

// The atoms of knownWindowTypes, asked for in one round trip.
QList<long> knownWindowTypeAtoms(Display* display)
{
    constexpr int count = int(std::size(knownWindowTypes));
    std::array<Atom, count> atoms{};
    // XInternAtoms takes the names as non-const, though it does not change them.
    std::array<char*, count> names{};
    for (int i = 0; i < count; ++i)
        names[std::size_t(i)] = const_cast<char*>(knownWindowTypes[i]);
    if (XInternAtoms(display, names.data(), count, False, atoms.data()) == 0)
        return {};
    return QList<long>(atoms.cbegin(), atoms.cend());
}

// The first of the window's listed types that is a known one; nothing when it lists none.
std::optional<long> windowType(const QList<long>& listed, const QList<long>& known)
{
    for (const long type : listed) {
        if (known.contains(type))
            return type;
    }
    return std::nullopt;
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

// What a window says of the application it belongs to.
struct X11Workspace::WindowNames {
    std::optional<QString> announced;
    QString instance;
    QString windowClass;
};

namespace {

// Reads the window's names; the caller traps the errors of a window that closes meanwhile.
X11Workspace::WindowNames readNames(Display* display, Window window)
{
    X11Workspace::WindowNames names{.announced = announcedDesktopEntry(display, window)};
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint)) {
        const x11::XPtr<char> instanceName(hint.res_name);
        const x11::XPtr<char> className(hint.res_class);
        names.instance = QString::fromLocal8Bit(instanceName ? instanceName.get() : "");
        names.windowClass = QString::fromLocal8Bit(className ? className.get() : "");
    }
    return names;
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
    const Window window = activeWindow(display);
    if (window == None)
        return std::nullopt;
    // The window may close while it is being read.
    x11::ErrorTrap trap(display);
    const WindowNames names = readNames(display, window);
    if (trap.finish() != Success)
        return std::nullopt;
    return applicationId(names);
}

QList<Workspace::RunningApplication> X11Workspace::runningApplications()
{
    Display* display = m_connection->display.get();
    if (!display)
        return {};
    const auto atom = [display](const char* name) {
        return long(XInternAtom(display, name, False));
    };
    const long normalType = atom("_NET_WM_WINDOW_TYPE_NORMAL");
    const QList<long> knownTypes = knownWindowTypeAtoms(display);
    const long skipTaskbar = atom("_NET_WM_STATE_SKIP_TASKBAR");
    const long ownProcess = long(::getpid());

    QList<RunningApplication> applications;
    QSet<QPair<long, QString>> listed;
    // A window may close while it is being read: its reads then fail one by one and it is left out
    // for want of a class. Every read waits for its answer, so no error can arrive after the pass.
    x11::ErrorTrap trap(display);
    for (const long client : longs(property(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW))) {
        const auto window = Window(client);
        // Asked one at a time, each only when the answers before it keep the window: every read is a
        // round trip to the server.
        const std::optional<long> type =
            windowType(longs(property(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM)), knownTypes);
        if (type && *type != normalType)
            continue;
        Window transientFor = None;
        // Without a known type, a transient window is a dialog and any other one is normal.
        if (!type && XGetTransientForHint(display, window, &transientFor) != 0)
            continue;
        if (longs(property(display, window, "_NET_WM_STATE", XA_ATOM)).contains(skipTaskbar))
            continue;
        const QList<long> pid = longs(property(display, window, "_NET_WM_PID", XA_CARDINAL));
        const std::optional<long> processId = pid.isEmpty() ? std::nullopt : std::optional(pid.first());
        if (processId == ownProcess)
            continue;
        const WindowNames names = readNames(display, window);
        const std::optional<QString> id = applicationId(names);
        if (!id || listed.contains({processId.value_or(0), *id}))
            continue;
        listed.insert({processId.value_or(0), *id});
        RunningApplication application{.id = *id};
        if (const std::optional<DesktopEntryIndex::Application> entry = m_desktopEntries.application(*id)) {
            if (!entry->name.isEmpty())
                application.name = entry->name;
            application.icon = entry->icon;
        }
        applications.append(application);
    }
    return applications;
}

std::optional<Workspace::InstalledApplication> X11Workspace::installedApplication(const QString& id)
{
    const std::optional<DesktopEntryIndex::Application> entry = m_desktopEntries.application(id);
    if (!entry)
        return std::nullopt;
    return InstalledApplication{.name = entry->name.isEmpty() ? id : entry->name, .icon = entry->icon};
}

std::optional<QString> X11Workspace::applicationId(const WindowNames& names)
{
    if (names.announced)
        return names.announced;
    if (names.windowClass.isEmpty())
        return std::nullopt;
    return m_desktopEntries.idForWindow(names.instance, names.windowClass).value_or(names.windowClass);
}
