#pragma once

#include <QString>

#include <array>
#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

// Turns the signals that ask the process to end (SIGTERM from a session that ends or from kill,
// SIGINT from Ctrl+C, SIGHUP from a terminal that closes) into a call on the thread that made the
// object, through its event loop, so that the program ends the way its own Quit ends it. The first of
// them gives all three their default action again: a second one ends the process at once, as a user
// who presses Ctrl+C twice expects. A signal that the process was started with ignoring (nohup) stays
// ignored. One object at a time; it puts back the actions it found when it goes.
class TerminationSignals {
public:
    using Handler = std::function<void(const QString& signalName)>;

    explicit TerminationSignals(Handler handler);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    static constexpr std::array<int, 3> signalNumbers{SIGTERM, SIGINT, SIGHUP};

private:
    void receive();

    Handler m_handler;
    // The signal handler's end and the event loop's end of a socket pair.
    std::array<int, 2> m_pair{-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::array<struct sigaction, signalNumbers.size()> m_previous{};
};
