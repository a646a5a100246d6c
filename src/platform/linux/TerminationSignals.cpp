/*
 * Routes termination signals through a socket pair. The signal handler writes the signal number as
 * one byte to one end, and a socket notifier on the other end lets the event loop read each byte
 * and pass the signal's name to the handler. The constructor saves the earlier actions, and the
 * destructor puts them back before it closes the pair.
 */
#include "platform/linux/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end of the current object's socket pair, for the signal handler.
std::atomic<int> signalWriteEnd{-1};

void setDisposition(int signalNumber, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // The other threads' system calls go on as if nothing had happened.
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

// Runs in whatever thread the signal interrupts: only async-signal-safe calls.
void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    // Only signals still pointing here are reset, so a signal the process ignored at start stays
    // ignored.
    for (const int other : TerminationSignals::signalNumbers) {
        struct sigaction current {};
        if (sigaction(other, nullptr, &current) == 0 && current.sa_handler == &onTerminationSignal)
            setDisposition(other, SIG_DFL);
    }
    // The three signal numbers are small enough that one byte carries the whole number.
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    const int fd = signalWriteEnd.load();
    if (fd >= 0)
        static_cast<void>(::write(fd, &byte, 1));
    // errno is put back, so the interrupted code does not see an error left by the write.
    errno = savedErrno;
}

QString signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("signal %1").arg(signalNumber);
    }
}

} // namespace

TerminationSignals::TerminationSignals(Handler handler) : m_handler(std::move(handler))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, m_pair.data()) != 0)
        throw std::runtime_error("TerminationSignals: socketpair failed");
    // Set before any action points at the handler, so a signal that arrives during setup already
    // has an end to write to.
    signalWriteEnd.store(m_pair[0]);
    m_notifier = std::make_unique<QSocketNotifier>(m_pair[1], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { receive(); });
    for (std::size_t i = 0; i < signalNumbers.size(); ++i) {
        sigaction(signalNumbers[i], nullptr, &m_previous[i]);
        if (m_previous[i].sa_handler != SIG_IGN)
            setDisposition(signalNumbers[i], &onTerminationSignal);
    }
}

TerminationSignals::~TerminationSignals()
{
    for (std::size_t i = 0; i < signalNumbers.size(); ++i)
        sigaction(signalNumbers[i], &m_previous[i], nullptr);
    // Cleared before the sockets close, so a late signal has no closed descriptor to write to.
    signalWriteEnd.store(-1);
    m_notifier.reset();
    ::close(m_pair[0]);
    ::close(m_pair[1]);
}

void TerminationSignals::receive()
{
    unsigned char byte = 0;
    // The read end is non-blocking, so the loop stops once the pair is empty, after one call for
    // each byte written.
    while (::read(m_pair[1], &byte, 1) == 1)
        m_handler(signalName(byte));
}
