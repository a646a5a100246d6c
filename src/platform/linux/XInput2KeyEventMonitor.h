#pragma once

#include "platform/KeyEventMonitor.h"

#include <memory>

class SyntheticKeyEvents;

// Watches the keyboard through XInput2 raw key events on the root window, over an X connection of
// its own: listen-only, and whichever window has the focus, this program's included. The connection
// is read on the main thread when it has data; nothing polls. Raw events carry no modifier state,
// so the monitor follows the modifier keys it sees go down and up, starting from the keyboard's
// state each time it begins to listen.
//
// The key events this program sends itself, as noted in `ownEvents`, are dropped unheard: they
// neither reach the monitors nor change the keys the monitor counts as held, and the synthesizer
// sharing `ownEvents` learns from those which keys the user still holds. Without that record the
// program's own keys count as the user's.
//
// Keys become the program's units: Space is 49; Right Control stands for the Fn key (63, Function
// bit), which X11 cannot see; Left Control is Control, Alt is Option, Super is Command. Modifier
// keys report FlagsChanged, Space reports KeyDown (again while auto-repeating) and KeyUp; other keys
// report nothing.
//
// Access to every key counts as granted when the server offers XInput2 2.2. Local monitors report
// nothing: the global ones already see the keys that go to this program's windows.
class XInput2KeyEventMonitor final : public KeyEventMonitor {
public:
    explicit XInput2KeyEventMonitor(SyntheticKeyEvents& ownEvents);
    XInput2KeyEventMonitor();
    ~XInput2KeyEventMonitor() override;
    XInput2KeyEventMonitor(const XInput2KeyEventMonitor&) = delete;
    XInput2KeyEventMonitor& operator=(const XInput2KeyEventMonitor&) = delete;

    bool hasListenAccess() const override;
    // X11 has no such question to ask: the answer is hasListenAccess().
    bool requestListenAccess() override;
    std::optional<Token> addGlobalMonitor(quint64 mask, Handler handler) override;
    std::optional<Token> addLocalMonitor(quint64 mask, Handler handler) override;
    void setMonitorEnabled(Token token, bool enabled) override;
    void removeMonitor(Token token) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
