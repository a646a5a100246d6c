#include "platform/linux/XInput2KeyEventMonitor.h"

#include "platform/KeyMonitorList.h"
#include "platform/linux/SyntheticKeyEvents.h"

// Xlib defines macros (Status, Bool) that Qt's headers must not see.
// clang-format off
#include "platform/linux/XInput2RawEvents.h"
#include <X11/Xutil.h>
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

constexpr int keycodeCount = 256;

} // namespace

struct XInput2KeyEventMonitor::Private final : SyntheticKeyEvents::Listener {
    explicit Private(SyntheticKeyEvents* sharedEvents)
        : unsharedEvents(sharedEvents ? nullptr : std::make_unique<SyntheticKeyEvents>()),
          ownEvents(sharedEvents ? *sharedEvents : *unsharedEvents)
    {
    }
    ~Private() override { ownEvents.removeListener(this); }
    Private(const Private&) = delete;
    Private& operator=(const Private&) = delete;

    bool updateSelection();
    void readKeyboardMapping();
    void readKeyboardState();
    void handleEvent(XEvent& event, const XIRawEvent* raw);
    void handleRawKey(int keycode, bool press);
    quint64 modifierFlags() const;

    bool catchUp() override;
    bool userHolds(quint8 keycode) const override;

    // Without a record shared with the synthesizer, one that nothing notes in.
    std::unique_ptr<SyntheticKeyEvents> unsharedEvents;
    SyntheticKeyEvents& ownEvents;
    XInput2RawEvents events{[this](XEvent& event, const XIRawEvent* raw) {
        handleEvent(event, raw);
    }};
    Display* display = events.display();

    std::array<std::optional<KeyMeaning>, keycodeCount> keys;
    // Every key the user holds, as far as the events seen since listening began tell.
    std::bitset<keycodeCount> pressed;
    bool selected = false;

    KeyMonitorList monitors;
};

bool XInput2KeyEventMonitor::Private::updateSelection()
{
    const bool wanted = monitors.hasEnabledGlobal();
    if (wanted == selected)
        return true;

    // Deselecting hands the events still queued to no monitor: they are dropped rather than reaching
    // monitors added later (our own echoes among them are still taken from the record first).
    const bool done = wanted ? events.select({XI_RawKeyPress, XI_RawKeyRelease}) : events.select({});
    if (!done)
        return false;
    selected = wanted;
    if (selected) {
        ownEvents.setListener(this);
        readKeyboardMapping();
        readKeyboardState();
    } else {
        ownEvents.removeListener(this);
    }
    return true;
}

void XInput2KeyEventMonitor::Private::readKeyboardMapping()
{
    keys.fill(std::nullopt);
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(display, &minKeycode, &maxKeycode);
    int symbolsPerKeycode = 0;
    const x11::XPtr<KeySym> symbols(
        XGetKeyboardMapping(display, KeyCode(minKeycode), maxKeycode - minKeycode + 1, &symbolsPerKeycode));
    if (!symbols || symbolsPerKeycode < 1)
        return;
    for (int keycode = minKeycode; keycode <= maxKeycode && keycode < keycodeCount; ++keycode)
        keys[keycode] = meaningOf(symbols.get()[std::ptrdiff_t(keycode - minKeycode) * symbolsPerKeycode]);
}

void XInput2KeyEventMonitor::Private::readKeyboardState()
{
    std::array<char, 32> state{};
    XQueryKeymap(display, state.data());
    pressed.reset();
    for (int keycode = 0; keycode < keycodeCount; ++keycode) {
        if ((static_cast<unsigned char>(state[keycode / 8]) >> (keycode % 8)) & 1)
            pressed.set(keycode);
    }
}

void XInput2KeyEventMonitor::Private::handleEvent(XEvent& event, const XIRawEvent* raw)
{
    if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
        if (event.xmapping.request != MappingPointer)
            readKeyboardMapping();
    } else if (raw && (raw->evtype == XI_RawKeyPress || raw->evtype == XI_RawKeyRelease)) {
        handleRawKey(raw->detail, raw->evtype == XI_RawKeyPress);
    }
}

bool XInput2KeyEventMonitor::Private::catchUp()
{
    return events.catchUp();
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
    return d->events.isAvailable();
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
