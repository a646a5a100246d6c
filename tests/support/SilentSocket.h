#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// A socket where an audio server would be, which takes connections and never says a word.
class SilentSocket {
public:
    SilentSocket()
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(m_folder.filePath("native"));
        m_listening = m_fd >= 0 && std::size_t(path.size()) < sizeof address.sun_path;
        if (m_listening)
            std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        m_listening = m_listening && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                      ::listen(m_fd, 16) == 0;
    }
    ~SilentSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;

    bool isListening() const { return m_listening; }
    // libpulse's server string for it.
    QByteArray address() const { return "unix:" + QFile::encodeName(m_folder.filePath("native")); }

    // Waits up to `timeout` and tells whether a client connected meanwhile (or before).
    bool connectedWithin(std::chrono::milliseconds timeout) const
    {
        pollfd waiting{.fd = m_fd, .events = POLLIN, .revents = 0};
        return ::poll(&waiting, 1, int(timeout.count())) > 0 && (waiting.revents & POLLIN) != 0;
    }

private:
    QTemporaryDir m_folder;
    int m_fd = -1;
    bool m_listening = false;
};
