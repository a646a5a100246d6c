#pragma once

#include <QFuture>
#include <QPromise>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

class HistoryDatabase;

// Runs the jobs of one store object one at a time, in the order they were handed over, on a thread of
// its own that opens, uses and closes the object's connection.
class DatabaseWorker {
public:
    using Open = std::function<std::unique_ptr<HistoryDatabase>()>;

    // Opens the database on the new thread and waits for it; throws what opening threw.
    explicit DatabaseWorker(Open open);
    // Runs every job already handed over, so none is lost and every future finishes, then closes the
    // connection and ends the thread.
    ~DatabaseWorker();

    DatabaseWorker(const DatabaseWorker&) = delete;
    DatabaseWorker& operator=(const DatabaseWorker&) = delete;

    // Queues `job(database)`; the future carries its result or the exception it threw.
    template <typename Job> auto submit(Job job)
    {
        using Result = std::invoke_result_t<Job&, HistoryDatabase&>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        promise->start();
        post([promise, job = std::move(job)](HistoryDatabase& database) mutable {
            try {
                if constexpr (std::is_void_v<Result>)
                    job(database);
                else
                    promise->addResult(job(database));
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return future;
    }

private:
    void post(std::function<void(HistoryDatabase&)> job);
    void run(HistoryDatabase& database);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void(HistoryDatabase&)>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};
