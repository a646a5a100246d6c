#pragma once

#include "ReadyDeadline.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>

// Direct looks at the X server for the tests, keeping Xlib's macros out of the test files.
namespace x11probe {

// Whether the key of the keysym (by name, "Alt_L") is down, as the X server sees it.
bool isKeyDown(const char* keysymName);

// The window the window manager made active (_NET_ACTIVE_WINDOW); 0 when none.
unsigned long activeWindow();
// The managed windows from the bottom of the stack to the top (_NET_CLIENT_LIST_STACKING).
QList<unsigned long> stackingOrder();
// A window the window manager manages, with its class (WM_CLASS) and its place on the screen.
struct ManagedWindow {
    unsigned long id = 0;
    QString className;
    QRect geometry;
};
// The managed windows (_NET_CLIENT_LIST).
QList<ManagedWindow> managedWindows();

// The window that owns the selection (by atom name, "_NET_SYSTEM_TRAY_S0"); 0 when none.
unsigned long selectionOwner(const char* selection);

// Moves the pointer to the point and clicks its first button there, as a user does (xdotool); tells
// whether the click was made.
bool click(const QPoint& point);

// Asks the window manager to close a window, as its close button does.
void closeWindow(unsigned long window);

// Asks the window manager to activate any window, another program's too, and waits until it did.
bool activate(unsigned long window);
// Waits until the window manager names the window active. A program's window may have the focus before
// that: the window manager announces it only once it has handled the focus change itself.
bool waitUntilActive(unsigned long window, int timeoutMs = readyDeadlineMs);

// A top-level window of the test's own with a WM_CLASS and, if asked, a UTF-8 property.
class Window {
public:
    Window(const char* instanceName, const char* className, const char* property = nullptr,
           const char* value = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Waits until the window manager manages the window, asks it to activate the window, and waits
    // until it did.
    bool activate();

    unsigned long id() const;
    // Gives the window a type (_NET_WM_WINDOW_TYPE_DIALOG...).
    void setType(const char* type);
    // Gives the window a list of types, in order of preference.
    void setTypes(std::initializer_list<const char*> types);
    // Makes the window a transient of `owner`, as a dialog is.
    void setTransientFor(unsigned long owner);
    // Asks the window manager to add a state (_NET_WM_STATE_SKIP_TASKBAR...), and waits until it did.
    bool addState(const char* state);
    // Waits until the window manager lists the window (_NET_CLIENT_LIST).
    bool waitUntilManaged();

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// Holds a selection (by atom name) on an unmapped window of its own while it lives, as a compositing
// manager holds "_NET_WM_CM_S0". The server has handled the change of owner once the constructor or
// the destructor returns, so the other clients' news of it is already on its way to them.
class SelectionHolder {
public:
    explicit SelectionHolder(const char* selection);
    ~SelectionHolder();
    SelectionHolder(const SelectionHolder&) = delete;
    SelectionHolder& operator=(const SelectionHolder&) = delete;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

// The area of the screen that the window manager keeps free of panels (_NET_WORKAREA of the first
// desktop); nothing when it does not say.
std::optional<QRect> workArea();

// A panel across the bottom of the screen, `height` pixels tall, that keeps its strip free of other
// windows (a dock window with a strut) while it lives, as a desktop's bottom panel does.
class BottomPanel {
public:
    explicit BottomPanel(int height);
    ~BottomPanel();
    BottomPanel(const BottomPanel&) = delete;
    BottomPanel& operator=(const BottomPanel&) = delete;

    // Where it is on the screen.
    QRect geometry() const;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace x11probe
