#include "platform/SerialWorker.h"

#include "platform/BackgroundThreads.h"

#include <condition_variable>
#include <deque>
#include <mutex>

// What the thread shares with its worker; the thread keeps it after the worker is gone.
struct SerialWorker::Queue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    // A job taken from the queue has not returned yet.
    bool running = false;
    bool stopping = false;
    bool started = false;
    BackgroundThreads::Thread thread;

    void run()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                running = false;
                BackgroundThreads::idle(lock, wake, [this] { return stopping || !jobs.empty(); });
                if (jobs.empty())
                    return;
                job = std::move(jobs.front());
                jobs.pop_front();
                running = true;
            }
            BackgroundThreads::runLate();
            job();
        }
    }

    // Under the lock, with the work where the thread finds it: has the program's end wait for it.
    void wakeUp()
    {
        thread.handOver();
        wake.notify_one();
    }
};

SerialWorker::SerialWorker() : m_queue(std::make_shared<Queue>())
{
}

SerialWorker::~SerialWorker()
{
    const std::lock_guard lock(m_queue->mutex);
    m_queue->stopping = true;
    m_queue->wakeUp();
}

void SerialWorker::post(std::function<void()> job)
{
    const std::lock_guard lock(m_queue->mutex);
    m_queue->jobs.push_back(std::move(job));
    if (!m_queue->started) {
        m_queue->started = true;
        m_queue->thread = BackgroundThreads::start([queue = m_queue] { queue->run(); });
        return;
    }
    m_queue->wakeUp();
}

bool SerialWorker::isBusy() const
{
    const std::lock_guard lock(m_queue->mutex);
    return m_queue->running || !m_queue->jobs.empty();
}
