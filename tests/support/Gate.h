#pragma once

#include "ReadyDeadline.h"

#include <QtCore/qtestsupport_core.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

// Holds back whatever thread passes it until the test opens it: a stand-in's way of playing a service
// that does not answer (an audio server, a locked keyring, a stalled disk). It opens by itself after
// `fallback` at the latest, so that a broken build fails its test instead of hanging it, and it opens
// as it goes.
//
// Threads never pass the gate itself, only a passage() of it, which they hold by value (a stand-in's
// hook, a job): a passage shares the gate's state, so a thread that comes to it late, after the test
// that owned the gate has ended, passes an open gate and touches nothing that the test freed.
class Gate {
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool open = false;
        int arrivals = 0;
        std::chrono::steady_clock::time_point fallback;
    };

public:
    // The way through the gate. Copies share the gate's state and outlive the gate.
    class Passage {
    public:
        // Waits until the gate is open.
        void operator()() const
        {
            std::unique_lock lock(m_state->mutex);
            ++m_state->arrivals;
            m_state->changed.notify_all();
            m_state->changed.wait_until(lock, m_state->fallback, [this] { return m_state->open; });
        }

        void open() const
        {
            const std::lock_guard lock(m_state->mutex);
            m_state->open = true;
            m_state->changed.notify_all();
        }

    private:
        friend class Gate;
        explicit Passage(std::shared_ptr<State> state) : m_state(std::move(state)) {}

        std::shared_ptr<State> m_state;
    };

    explicit Gate(std::chrono::milliseconds fallback = std::chrono::seconds(5)) : m_state(std::make_shared<State>())
    {
        m_state->fallback = std::chrono::steady_clock::now() + fallback;
    }

    // Lets out the threads that are passing, and those that come later.
    ~Gate() { open(); }

    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    Passage passage() const { return Passage(m_state); }

    void open() const { passage().open(); }

    // How many times threads came to the gate so far, whether it held them or not.
    int arrivals() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->arrivals;
    }

    // Waits, running the event loop, until threads have come to the gate `count` times in all, and tells
    // whether they have by the deadline: a test that plays a hang first sees it begin.
    bool awaitArrivals(int count = 1) const
    {
        return QTest::qWaitFor([&] { return arrivals() >= count; }, readyDeadlineMs);
    }

private:
    std::shared_ptr<State> m_state;
};
