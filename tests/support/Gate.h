#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Holds back whatever thread passes it until the test opens it: a stand-in's way of playing a service
// that does not answer (an audio server, a locked keyring, a stalled disk). It opens by itself after
// `fallback` at the latest, so that a broken build fails its test instead of hanging it.
class Gate {
public:
    explicit Gate(std::chrono::milliseconds fallback = std::chrono::seconds(5))
        : m_fallback([this, fallback] {
              std::unique_lock lock(m_mutex);
              m_changed.wait_for(lock, fallback, [this] { return m_open; });
              m_open = true;
              m_changed.notify_all();
          })
    {
    }

    // Lets out every thread that is passing and waits until each has left pass(): a thread woken by
    // the opening still reads the gate until it is out, and the gate is often a test's local.
    ~Gate()
    {
        open();
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_passing == 0; });
        }
        m_fallback.join();
    }

    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    void open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

    // Waits until the gate is open.
    void pass()
    {
        std::unique_lock lock(m_mutex);
        ++m_passing;
        m_changed.wait(lock, [this] { return m_open; });
        --m_passing;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    int m_passing = 0;
    std::thread m_fallback;
};
