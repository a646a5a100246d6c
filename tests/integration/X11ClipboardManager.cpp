/*
 * Serves the clipboard-manager side of the tests on an X connection of its own. Connection opens
 * the display, makes an unmapped 1x1 window, takes CLIPBOARD_MANAGER and watches the connection's
 * socket from the Qt event loop. A SAVE_TARGETS request is kept in `save` while the manager asks
 * the clipboard's owner for UTF8_STRING. The SelectionNotify that answers this ends the save: the
 * text is read, the manager takes CLIPBOARD and answers the kept request. From then on it serves
 * TARGETS and UTF8_STRING until a SelectionClear says another client took the clipboard.
 */
#include "X11ClipboardManager.h"

#include <QSocketNotifier>

#include <optional>
#include <utility>

// clang-format off
#include <X11/Xatom.h>
#include <X11/Xlib.h>
// clang-format on

struct X11ClipboardManager::Connection {
    explicit Connection(std::function<void(const QByteArray&)> reportLine)
        : report(std::move(reportLine)), display(XOpenDisplay(nullptr), &XCloseDisplay)
    {
        // Without a display there is no window and no notifier, and "manager" is never reported,
        // so a test waiting for it times out.
        if (!display)
            return;
        Display* x = display.get();
        // The window is never shown: it only owns selections and receives the converted clipboard
        // as a property.
        window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
        manager = XInternAtom(x, "CLIPBOARD_MANAGER", False);
        clipboard = XInternAtom(x, "CLIPBOARD", False);
        saveTargets = XInternAtom(x, "SAVE_TARGETS", False);
        targets = XInternAtom(x, "TARGETS", False);
        utf8 = XInternAtom(x, "UTF8_STRING", False);
        null = XInternAtom(x, "NULL", False);
        fetchedText = XInternAtom(x, "SONDREL_TEST_FETCHED", False);
        XSetSelectionOwner(x, manager, window, CurrentTime);
        // Ownership taken with CurrentTime can still be lost to another client, so it is read
        // back. On failure no notifier is made and nothing is reported.
        if (XGetSelectionOwner(x, manager) != window)
            return;
        notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(x), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { handleEvents(); });
        XFlush(x);
        report("manager");
    }

    ~Connection()
    {
        // The notifier goes first so that no activation reaches handleEvents while the window is
        // destroyed. The display closes after this body, and the server then releases any
        // selection the connection still owns.
        notifier.reset();
        if (display && window)
            XDestroyWindow(display.get(), window);
    }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void handleEvents()
    {
        Display* x = display.get();
        // Xlib can read several events into its queue in one read of the socket, and the notifier
        // will not fire again for them, so the queue is drained here.
        while (XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == SelectionRequest)
                request(event.xselectionrequest);
            else if (event.type == SelectionNotify && event.xselection.requestor == window)
                fetched(event.xselection);
            else if (event.type == SelectionClear && event.xselectionclear.selection == clipboard)
                holdsClipboard = false;
        }
        // Sends the replies and property changes that the handlers queued.
        XFlush(x);
    }

    void request(const XSelectionRequestEvent& request)
    {
        // The answer to a save is put off until the owner has delivered the text; only UTF-8 text
        // is asked for.
        if (request.selection == manager && request.target == saveTargets) {
            save = request;
            XConvertSelection(display.get(), clipboard, utf8, fetchedText, window, CurrentTime);
            return;
        }
        // A requestor that gives no property gets the data in a property named by the target.
        const Atom property = request.property == None ? request.target : request.property;
        if (request.selection == clipboard && holdsClipboard && request.target == targets) {
            // Two atoms in format 32, so the count passed is 2 items, not a byte size.
            const Atom offered[] = {targets, utf8};
            XChangeProperty(display.get(), request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 2);
            answer(request, property);
        } else if (request.selection == clipboard && holdsClipboard && request.target == utf8) {
            // Format 8, so the length is the text's byte count.
            XChangeProperty(display.get(), request.requestor, property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.constData()), int(text.size()));
            answer(request, property);
        } else {
            // Everything else, including any request once the clipboard is lost, is refused with
            // property None.
            answer(request, None);
        }
    }

    // The clipboard's owner sent the text asked for by a save.
    void fetched(const XSelectionEvent& event)
    {
        // A SelectionNotify with no save pending is ignored.
        if (!save)
            return;
        // `save` is cleared before the answer, so a new SAVE_TARGETS can start once this one is
        // done.
        const XSelectionRequestEvent asked = *std::exchange(save, std::nullopt);
        if (event.property == None) {
            // The owner sent property None, for example because it had no UTF-8 text, so the save
            // fails and the owner is told so.
            report("save-failed");
            answer(asked, None);
            return;
        }
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        // The length counts 32-bit units: 1 << 20 units is 4 MiB, and any bytes past that are
        // dropped. True deletes the property after it is read.
        XGetWindowProperty(display.get(), window, fetchedText, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                           &count, &left, &data);
        // With format 8, `count` is the number of bytes.
        text = data ? QByteArray(reinterpret_cast<const char*>(data), qsizetype(count)) : QByteArray();
        if (data)
            XFree(data);
        XSetSelectionOwner(display.get(), clipboard, window, CurrentTime);
        // Serving the clipboard depends on this check, not on the call above having worked.
        holdsClipboard = XGetSelectionOwner(display.get(), clipboard) == window;
        // An empty property of type NULL, answered with that property, tells the owner that the
        // save succeeded.
        XChangeProperty(display.get(), asked.requestor, asked.property, null, 32, PropModeReplace, nullptr, 0);
        answer(asked, asked.property);
        // Percent-encoding keeps text that holds newlines on one reported line.
        report("saved " + text.toPercentEncoding());
    }

    void answer(const XSelectionRequestEvent& request, Atom property)
    {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.property = property;
        reply.xselection.time = request.time;
        // A SelectionNotify sent with no event mask goes to the client that created the requestor
        // window.
        XSendEvent(display.get(), request.requestor, False, NoEventMask, &reply);
        XFlush(display.get());
    }

    std::function<void(const QByteArray&)> report;
    std::unique_ptr<Display, int (*)(Display*)> display;
    Window window = 0;
    Atom manager = None;
    Atom clipboard = None;
    Atom saveTargets = None;
    Atom targets = None;
    Atom utf8 = None;
    Atom null = None;
    Atom fetchedText = None;
    std::unique_ptr<QSocketNotifier> notifier;
    // The one SAVE_TARGETS request waiting for the owner's text.
    std::optional<XSelectionRequestEvent> save;
    QByteArray text;
    bool holdsClipboard = false;
};

X11ClipboardManager::X11ClipboardManager(std::function<void(const QByteArray&)> report)
    : m_connection(std::make_unique<Connection>(std::move(report)))
{
}

// Defined here, where Connection is a complete type, so that the unique_ptr can delete it.
X11ClipboardManager::~X11ClipboardManager() = default;
