#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

// One keyboard event in the program's own units, whatever the desktop: key codes and modifier bits
// are those the stored hotkey uses (63 is the hotkey key "Fn", 49 is Space).
struct KeyEvent {
    enum Type : quint32 {
        KeyDown = 10,
        KeyUp = 11,
        FlagsChanged = 12,
        // Notices to a monitor that the platform stopped delivering to it.
        MonitorDisabledByTimeout = 0xFFFFFFFE,
        MonitorDisabledByUserInput = 0xFFFFFFFF,
    };

    static constexpr quint64 shiftFlag = 0x20000;
    static constexpr quint64 controlFlag = 0x40000;
    static constexpr quint64 optionFlag = 0x80000;
    static constexpr quint64 commandFlag = 0x100000;
    static constexpr quint64 functionFlag = 0x800000;

    static constexpr quint16 spaceKeyCode = 49;
    static constexpr quint16 functionKeyCode = 63;

    // The bit of an event type in a monitor's mask.
    static constexpr quint64 maskOf(quint32 type) { return type < 64 ? quint64(1) << type : 0; }

    quint32 type = KeyDown;
    // The key that went down or up; for FlagsChanged, the modifier key that changed.
    quint16 keyCode = 0;
    // The modifier keys held once the event happened.
    quint64 modifierFlags = 0;

    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// Watches the keyboard without taking anything from it: no event is consumed or changed.
// Handlers run on the main thread.
class KeyEventMonitor {
public:
    using Token = quint64;
    using Handler = std::function<void(const KeyEvent&)>;

    virtual ~KeyEventMonitor() = default;

    // Whether this process may watch the keys that go to every application. Asks the user nothing.
    virtual bool hasListenAccess() const = 0;
    // Asks for that access where the desktop has such a question, and tells whether it is granted.
    virtual bool requestListenAccess() = 0;

    // Reports every event whose type is in `mask` (KeyEvent::maskOf), whichever window has the focus,
    // ours included. Empty when the desktop refuses.
    virtual std::optional<Token> addGlobalMonitor(quint64 mask, Handler handler) = 0;
    // Reports the events of `mask` going to this program's own windows that no global monitor
    // reports. Empty when the desktop refuses.
    virtual std::optional<Token> addLocalMonitor(quint64 mask, Handler handler) = 0;
    // A disabled monitor receives nothing until it is enabled again. New monitors start enabled.
    virtual void setMonitorEnabled(Token token, bool enabled) = 0;
    virtual void removeMonitor(Token token) = 0;
};
