// Xlib defines macros (Status, Bool) that Qt's headers must not see.
// clang-format off
#include <QSocketNotifier>
#include "platform/linux/XInput2RawEvents.h"
// clang-format on

#include <array>

namespace {

// Whether the server offers XInput2 2.2 or later, announcing that version for this connection.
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

} // namespace

XInput2RawEvents::XInput2RawEvents(Handler handler) : m_handler(std::move(handler)), m_display(x11::openDisplay())
{
    if (m_display && offersInput22(m_display.get(), m_opcode)) {
        m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m_display.get()), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { read(); });
    } else {
        m_display.reset();
    }
}

XInput2RawEvents::~XInput2RawEvents() = default;

bool XInput2RawEvents::select(std::initializer_list<int> eventTypes)
{
    if (!m_display)
        return false;
    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
    for (const int type : eventTypes)
        XISetMask(bits.data(), type);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
    {
        x11::ErrorTrap trap(m_display.get());
        XISelectEvents(m_display.get(), DefaultRootWindow(m_display.get()), &mask, 1);
        if (trap.finish() != Success)
            return false;
    }
    if (eventTypes.size() > 0) {
        // Round trips (this one, and the caller's next ones) may move events into Xlib's queue
        // without the socket showing data.
        QMetaObject::invokeMethod(
            m_notifier.get(), [this] { read(); }, Qt::QueuedConnection);
    } else {
        // The sync above brought in every event sent before the deselection.
        read();
    }
    return true;
}

bool XInput2RawEvents::catchUp()
{
    if (!m_display || m_reading)
        return false;
    // The reply comes after every event the server sent before it handled the request.
    XSync(m_display.get(), False);
    read();
    return true;
}

void XInput2RawEvents::read()
{
    // Re-entered when a handler changes the selection: the loop already running goes on.
    if (m_reading)
        return;
    m_reading = true;
    while (XPending(m_display.get()) > 0) {
        XEvent event;
        XNextEvent(m_display.get(), &event);
        if (event.xcookie.type == GenericEvent && event.xcookie.extension == m_opcode) {
            const EventData data(m_display.get(), &event.xcookie);
            if (const XIRawEvent* raw = data.rawEvent())
                m_handler(event, raw);
        } else if (event.type < GenericEvent) {
            m_handler(event, nullptr);
        }
    }
    m_reading = false;
}
