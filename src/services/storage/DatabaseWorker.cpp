#include "services/storage/DatabaseWorker.h"

#include "services/storage/HistoryDatabase.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// How many threads of destroyed workers are still finishing their jobs.
struct EndingWorkers {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};

// Never destroyed: a thread may still be ending while the program exits.
EndingWorkers& endingWorkers()
{
    static auto* const workers = new EndingWorkers;
    return *workers;
}

} // namespace

// What the thread shares with its worker; the thread keeps it after the worker is gone.
struct DatabaseWorker::Queue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stopping = false;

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
                wake.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (jobs.empty())
                    break;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job(database.get(), openError);
        }
        database.reset();
    }
};

DatabaseWorker::DatabaseWorker(Open open) : m_queue(std::make_shared<Queue>())
{
    auto opened = std::make_shared<QPromise<void>>();
    m_opened = opened->future();
    opened->start();
    std::thread([queue = m_queue, open = std::move(open), opened] {
        queue->run(open, *opened);
        EndingWorkers& ending = endingWorkers();
        const std::lock_guard lock(ending.mutex);
        --ending.count;
        ending.ended.notify_all();
    }).detach();
}

DatabaseWorker::~DatabaseWorker()
{
    {
        // Counted before the thread may end, which it does only once it is told to stop.
        EndingWorkers& ending = endingWorkers();
        const std::lock_guard lock(ending.mutex);
        ++ending.count;
    }
    {
        const std::lock_guard lock(m_queue->mutex);
        m_queue->stopping = true;
    }
    m_queue->wake.notify_one();
}

bool DatabaseWorker::waitForEndedWorkers(std::chrono::milliseconds timeout)
{
    EndingWorkers& ending = endingWorkers();
    std::unique_lock lock(ending.mutex);
    return ending.ended.wait_for(lock, timeout, [&] { return ending.count == 0; });
}

void DatabaseWorker::post(Job job)
{
    {
        const std::lock_guard lock(m_queue->mutex);
        m_queue->jobs.push_back(std::move(job));
    }
    m_queue->wake.notify_one();
}
