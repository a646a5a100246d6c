#pragma once

#include "platform/linux/X11Support.h"

#include <X11/extensions/XInput2.h>
#include <functional>
#include <initializer_list>
#include <memory>

class QSocketNotifier;

// A connection of its own to the X server, for XInput2 raw events from the root window: listen-only,
// whichever window has the focus, this program's included. The connection is read on the main
// thread when it has data; nothing polls.
class XInput2RawEvents {
public:
    // Takes every event read from the connection; `raw` is the data of an XInput2 raw event, and null
    // for the core events that every connection receives (MappingNotify).
    using Handler = std::function<void(XEvent& event, const XIRawEvent* raw)>;

    explicit XInput2RawEvents(Handler handler);
    ~XInput2RawEvents();
    XInput2RawEvents(const XInput2RawEvents&) = delete;
    XInput2RawEvents& operator=(const XInput2RawEvents&) = delete;

    // Whether the server offers XInput2 2.2 or later, whose raw events reach every client whatever
    // the grabs. Without it there is no connection and nothing is ever handled.
    bool isAvailable() const { return m_display != nullptr; }
    Display* display() const { return m_display.get(); }

    // Selects exactly the raw events of `eventTypes` (XI_RawKeyPress...) from every master device;
    // none stops them. The events sent before a change are handled at once when it stops them, so
    // none of them reaches a later selection. False when the server refused.
    bool select(std::initializer_list<int> eventTypes);

    // Reads every event the server sent before this call, at once; false when called from within
    // the handler, where the read under way goes on with the rest.
    bool catchUp();

private:
    void read();

    Handler m_handler;
    x11::DisplayPtr m_display;
    int m_opcode = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_reading = false;
};
