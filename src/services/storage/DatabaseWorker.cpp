#include "services/storage/DatabaseWorker.h"

#include "platform/BackgroundThreads.h"
#include "services/storage/HistoryDatabase.h"

#include <condition_variable>
#include <deque>
#include <mutex>

// What the thread shares with its worker; the thread keeps it after the worker is gone.
struct DatabaseWorker::Queue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stopping = false;
    BackgroundThreads::Thread thread;

    void run(const Open& open, QPromise<void>& opened)
    {
        std::unique_ptr<HistoryDatabase> database;
        std::exception_ptr openError;
        try {
            database = open();
        } catch (...) {
            openError = std::current_exception();
            opened.setException(openError);
        }
        opened.finish();

        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                BackgroundThreads::idle(lock, wake, [this] { return stopping || !jobs.empty(); });
                if (jobs.empty())
                    break;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job(database.get(), openError);
        }
        database.reset();
    }

    // Wakes the thread for what was just queued, and has the program's end wait for it.
    void wakeUp()
    {
        thread.handOver();
        wake.notify_one();
    }
};

DatabaseWorker::DatabaseWorker(Open open) : m_queue(std::make_shared<Queue>())
{
    auto opened = std::make_shared<QPromise<void>>();
    m_opened = opened->future();
    opened->start();
    const std::lock_guard lock(m_queue->mutex);
    m_queue->thread =
        BackgroundThreads::start([queue = m_queue, open = std::move(open), opened] { queue->run(open, *opened); });
}

DatabaseWorker::~DatabaseWorker()
{
    const std::lock_guard lock(m_queue->mutex);
    m_queue->stopping = true;
    m_queue->wakeUp();
}

bool DatabaseWorker::waitForEndedWorkers(std::chrono::milliseconds timeout)
{
    return BackgroundThreads::waitUntilIdle(timeout);
}

void DatabaseWorker::post(Job job)
{
    const std::lock_guard lock(m_queue->mutex);
    m_queue->jobs.push_back(std::move(job));
    m_queue->wakeUp();
}
