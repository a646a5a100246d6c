#include "platform/linux/XInput2KeyEventMonitor.h"

#include "platform/KeyMonitorList.h"
#include "platform/linux/SyntheticKeyEvents.h"

#include <QSocketNotifier>

// Xlib defines macros (Status, Bool) that Qt's headers must not see.
// clang-format off
#include "platform/linux/X11Support.h"
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
// clang-format on

#include <array>
#include <bitset>

namespace {

// What a physical key means in the program's units; `flag` is set for modifier keys only.
struct KeyMeaning {
    quint16 keyCode = 0;
    quint64 flag = 0;
};

std::optional<KeyMeaning> meaningOf(KeySym symbol)
{
    switch (symbol) {
    case XK_space:
        return KeyMeaning{KeyEvent::spaceKeyCode, 0};
    case XK_Control_R:
        return KeyMeaning{KeyEvent::functionKeyCode, KeyEvent::functionFlag};
    case XK_Control_L:
        return KeyMeaning{59, KeyEvent::controlFlag};
    case XK_Shift_L:
        return KeyMeaning{56, KeyEvent::shiftFlag};
    case XK_Shift_R:
        return KeyMeaning{60, KeyEvent::shiftFlag};
    case XK_Alt_L:
        return KeyMeaning{58, KeyEvent::optionFlag};
    case XK_Alt_R:
    case XK_ISO_Level3_Shift:
        return KeyMeaning{61, KeyEvent::optionFlag};
    case XK_Super_L:
        return KeyMeaning{55, KeyEvent::commandFlag};
    case XK_Super_R:
        return KeyMeaning{54, KeyEvent::commandFlag};
    default:
        return std::nullopt;
    }
}

// The data of an extension event, fetched by XGetEventData and freed with the event.
class EventData {
public:
    EventData(Display* display, XGenericEventCookie* cookie)
        : m_display(display), m_cookie(cookie), m_fetched(XGetEventData(display, cookie))
    {
    }
    ~EventData()
    {
        if (m_fetched)
            XFreeEventData(m_display, m_cookie);
    }
    EventData(const EventData&) = delete;
    EventData& operator=(const EventData&) = delete;

    const XIRawEvent* rawEvent() const { return m_fetched ? static_cast<const XIRawEvent*>(m_cookie->data) : nullptr; }

private:
    Display* m_display;
    XGenericEventCookie* m_cookie;
    bool m_fetched;
};

constexpr int keycodeCount = 256;

// Whether the server offers XInput2 2.2 or later (raw events that reach every client whatever the
// grabs), and the extension's opcode.
bool offersInput22(Display* display, int& opcode)
{
    int firstEvent = 0;
    int firstError = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError))
        return false;
    int major = 2;
    int minor = 2;
    x11::ErrorTrap trap(display);
    const Status status = XIQueryVersion(display, &major, &minor);
    return trap.finish() == Success && status == Success && (major > 2 || (major == 2 && minor >= 2));
}

} // namespace

struct XInput2KeyEventMonitor::Private final : SyntheticKeyEvents::Listener {
    explicit Private(SyntheticKeyEvents* sharedEvents);
    ~Private() override;
    Private(const Private&) = delete;
    Private& operator=(const Private&) = delete;

    bool updateSelection();
    void readKeyboardMapping();
    void readKeyboardState();
    void readEvents();
    void handleRawKey(int keycode, bool press);
    quint64 modifierFlags() const;

    bool catchUp() override;
    bool userHolds(quint8 keycode) const override;

    // Without a record shared with the synthesizer, one that nothing notes in.
    std::unique_ptr<SyntheticKeyEvents> unsharedEvents;
    SyntheticKeyEvents& ownEvents;
    x11::DisplayPtr display;
    int inputOpcode = 0;
    bool hasInput22 = false;
    std::unique_ptr<QSocketNotifier> notifier;

    std::array<std::optional<KeyMeaning>, keycodeCount> keys;
    // Every key the user holds, as far as the events seen since listening began tell.
    std::bitset<keycodeCount> pressed;
    bool selected = false;
    bool reading = false;

    KeyMonitorList monitors;
};

XInput2KeyEventMonitor::Private::Private(SyntheticKeyEvents* sharedEvents)
    : unsharedEvents(sharedEvents ? nullptr : std::make_unique<SyntheticKeyEvents>()),
      ownEvents(sharedEvents ? *sharedEvents : *unsharedEvents), display(x11::openDisplay())
{
    if (display && offersInput22(display.get(), inputOpcode)) {
        hasInput22 = true;
        notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(display.get()), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] { readEvents(); });
    } else {
        display.reset();
    }
}

XInput2KeyEventMonitor::Private::~Private()
{
    ownEvents.removeListener(this);
}

bool XInput2KeyEventMonitor::Private::updateSelection()
{
    const bool wanted = monitors.hasEnabledGlobal();
    if (wanted == selected)
        return true;

    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
    if (wanted) {
        XISetMask(bits.data(), XI_RawKeyPress);
        XISetMask(bits.data(), XI_RawKeyRelease);
    }
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
    {
        x11::ErrorTrap trap(display.get());
        XISelectEvents(display.get(), DefaultRootWindow(display.get()), &mask, 1);
        if (trap.finish() != Success)
            return false;
    }
    selected = wanted;

    if (selected) {
        ownEvents.setListener(this);
        readKeyboardMapping();
        readKeyboardState();
        // The round trips may have moved events into Xlib's queue without the socket showing data.
        QMetaObject::invokeMethod(
            notifier.get(), [this] { readEvents(); }, Qt::QueuedConnection);
    } else {
        // The sync above brought in every event sent before the deselection; with no monitor left
        // to receive them they are dropped now, rather than reaching monitors added later.
        readEvents();
        ownEvents.removeListener(this);
    }
    return true;
}

void XInput2KeyEventMonitor::Private::readKeyboardMapping()
{
    keys.fill(std::nullopt);
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(display.get(), &minKeycode, &maxKeycode);
    int symbolsPerKeycode = 0;
    const x11::XPtr<KeySym> symbols(
        XGetKeyboardMapping(display.get(), KeyCode(minKeycode), maxKeycode - minKeycode + 1, &symbolsPerKeycode));
    if (!symbols || symbolsPerKeycode < 1)
        return;
    for (int keycode = minKeycode; keycode <= maxKeycode && keycode < keycodeCount; ++keycode)
        keys[keycode] = meaningOf(symbols.get()[(keycode - minKeycode) * symbolsPerKeycode]);
}

void XInput2KeyEventMonitor::Private::readKeyboardState()
{
    std::array<char, 32> state{};
    XQueryKeymap(display.get(), state.data());
    pressed.reset();
    for (int keycode = 0; keycode < keycodeCount; ++keycode) {
        if ((static_cast<unsigned char>(state[keycode / 8]) >> (keycode % 8)) & 1)
            pressed.set(keycode);
    }
}

void XInput2KeyEventMonitor::Private::readEvents()
{
    // Re-entered when a handler removes the last monitor: the loop already running goes on, and
    // delivers to whatever monitors are left.
    if (reading)
        return;
    reading = true;
    while (XPending(display.get()) > 0) {
        XEvent event;
        XNextEvent(display.get(), &event);
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            if (event.xmapping.request != MappingPointer)
                readKeyboardMapping();
            continue;
        }
        if (event.xcookie.type != GenericEvent || event.xcookie.extension != inputOpcode)
            continue;
        const EventData data(display.get(), &event.xcookie);
        const XIRawEvent* raw = data.rawEvent();
        if (raw && (raw->evtype == XI_RawKeyPress || raw->evtype == XI_RawKeyRelease))
            handleRawKey(raw->detail, raw->evtype == XI_RawKeyPress);
    }
    reading = false;
}

bool XInput2KeyEventMonitor::Private::catchUp()
{
    // Called from a handler: the loop under way reads the rest.
    if (reading)
        return false;
    // The reply comes after every event the server sent before it handled the request.
    XSync(display.get(), False);
    readEvents();
    return true;
}

bool XInput2KeyEventMonitor::Private::userHolds(quint8 keycode) const
{
    return pressed.test(keycode);
}

void XInput2KeyEventMonitor::Private::handleRawKey(int keycode, bool press)
{
    if (keycode < 0 || keycode >= keycodeCount)
        return;
    if (selected && ownEvents.takeEcho(quint8(keycode), press))
        return;
    const bool wasPressed = pressed.test(keycode);
    pressed.set(keycode, press);
    if (!keys[keycode])
        return;
    const KeyMeaning meaning = *keys[keycode];
    if (meaning.flag != 0) {
        // The auto-repeat of a modifier key changes no modifier.
        if (press && wasPressed)
            return;
        monitors.deliver({KeyEvent::FlagsChanged, meaning.keyCode, modifierFlags()});
    } else {
        monitors.deliver({press ? KeyEvent::KeyDown : KeyEvent::KeyUp, meaning.keyCode, modifierFlags()});
    }
}

quint64 XInput2KeyEventMonitor::Private::modifierFlags() const
{
    quint64 flags = 0;
    for (int keycode = 0; keycode < keycodeCount; ++keycode) {
        if (pressed.test(keycode) && keys[keycode])
            flags |= keys[keycode]->flag;
    }
    return flags;
}

XInput2KeyEventMonitor::XInput2KeyEventMonitor(SyntheticKeyEvents& ownEvents) : d(std::make_unique<Private>(&ownEvents))
{
}

XInput2KeyEventMonitor::XInput2KeyEventMonitor() : d(std::make_unique<Private>(nullptr))
{
}

XInput2KeyEventMonitor::~XInput2KeyEventMonitor() = default;

bool XInput2KeyEventMonitor::hasListenAccess() const
{
    return d->hasInput22;
}

bool XInput2KeyEventMonitor::requestListenAccess()
{
    return hasListenAccess();
}

std::optional<KeyEventMonitor::Token> XInput2KeyEventMonitor::addGlobalMonitor(quint64 mask, Handler handler)
{
    if (!hasListenAccess())
        return std::nullopt;
    const Token token = d->monitors.add(mask, std::move(handler), true);
    if (!d->updateSelection()) {
        d->monitors.remove(token);
        return std::nullopt;
    }
    return token;
}

std::optional<KeyEventMonitor::Token> XInput2KeyEventMonitor::addLocalMonitor(quint64 mask, Handler handler)
{
    return d->monitors.add(mask, std::move(handler), false);
}

void XInput2KeyEventMonitor::setMonitorEnabled(Token token, bool enabled)
{
    if (d->monitors.setEnabled(token, enabled))
        d->updateSelection();
}

void XInput2KeyEventMonitor::removeMonitor(Token token)
{
    if (d->monitors.remove(token))
        d->updateSelection();
}
