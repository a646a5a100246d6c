#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

// A clipboard manager of the simplest kind, on an X connection of its own served from the thread's
// event loop: it holds the CLIPBOARD_MANAGER selection; an owner of the clipboard that ends asks it
// to save the clipboard (the SAVE_TARGETS target), and it fetches the clipboard's text from that
// owner, takes the clipboard with that text, answers the owner, and reports "saved <text,
// percent-encoded>". It then hands the text to whoever asks for the clipboard. It reports "manager"
// once it holds its selection.
class X11ClipboardManager {
public:
    explicit X11ClipboardManager(std::function<void(const QByteArray&)> report);
    ~X11ClipboardManager();
    X11ClipboardManager(const X11ClipboardManager&) = delete;
    X11ClipboardManager& operator=(const X11ClipboardManager&) = delete;

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};
