#include "services/storage/DatabaseWorker.h"

#include "services/storage/HistoryDatabase.h"

#include <future>

DatabaseWorker::DatabaseWorker(Open open)
{
    // The promise lives on the worker thread, so nothing it touches is gone when the constructor returns.
    std::promise<void> opened;
    std::future<void> ready = opened.get_future();
    m_thread = std::thread([this, open = std::move(open), opened = std::move(opened)]() mutable {
        std::unique_ptr<HistoryDatabase> database;
        try {
            database = open();
        } catch (...) {
            opened.set_exception(std::current_exception());
            return;
        }
        opened.set_value();
        run(*database);
    });
    try {
        ready.get();
    } catch (...) {
        m_thread.join();
        throw;
    }
}

DatabaseWorker::~DatabaseWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void DatabaseWorker::post(std::function<void(HistoryDatabase&)> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void DatabaseWorker::run(HistoryDatabase& database)
{
    for (;;) {
        std::function<void(HistoryDatabase&)> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job(database);
    }
}
