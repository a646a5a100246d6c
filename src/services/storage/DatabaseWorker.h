#pragma once

#include "platform/BackgroundWork.h"
#include "platform/SerialWorker.h"

#include <QFuture>
#include <QPromise>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

class HistoryDatabase;

// Runs the jobs of one store object one at a time, in the order they were handed over, on a thread of
// its own (see BackgroundThreads) that opens, uses and closes the object's connection. Nothing here
// waits for that thread; the program's end waits for the jobs handed over.
class DatabaseWorker {
public:
    using Open = std::function<std::unique_ptr<HistoryDatabase>()>;

    // Starts the thread, whose first job opens the database, and returns at once.
    explicit DatabaseWorker(Open open);
    // Returns at once. The thread still runs every job already handed over, so none is lost and every
    // future finishes, then closes the connection and ends.
    ~DatabaseWorker();

    DatabaseWorker(const DatabaseWorker&) = delete;
    DatabaseWorker& operator=(const DatabaseWorker&) = delete;

    // Finishes when the database is open; carries what opening threw.
    QFuture<void> opened() const { return m_opened; }

    // Queues `job(database)`; the future carries its result or the exception it threw, or what opening
    // the database threw.
    template <typename Job> auto submit(Job job)
    {
        using Result = std::invoke_result_t<Job&, HistoryDatabase&>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        promise->start();
        post([promise, job = std::move(job)](HistoryDatabase* database, const std::exception_ptr& openError) mutable {
            if (!database) {
                promise->setException(openError);
                promise->finish();
                return;
            }
            auto run = [&] {
                return job(*database);
            };
            fulfil(*promise, run);
        });
        return future;
    }

    // Waits until the threads of destroyed workers, and every other background thread, are done with
    // their work, at most `timeout`; true when they are.
    static bool waitForEndedWorkers(std::chrono::milliseconds timeout);

    struct Connection;

private:
    using Job = std::function<void(HistoryDatabase* database, const std::exception_ptr& openError)>;

    void post(Job job);

    // Used by the jobs only, on the worker's thread.
    std::shared_ptr<Connection> m_connection;
    QFuture<void> m_opened;
    SerialWorker m_worker;
};
