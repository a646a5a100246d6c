/*
 * Hands store jobs to a serial worker thread that owns the database connection. The constructor
 * queues the opening job first, so every later job finds either an open database or the stored
 * open error. Each queued lambda holds the shared Connection, so it outlives the worker, and the
 * destructor's closing job runs after every job already posted.
 */
#include "services/storage/DatabaseWorker.h"

#include "platform/BackgroundThreads.h"
#include "services/storage/HistoryDatabase.h"

// The connection, or what opening it threw; the jobs keep it after the worker is gone.
struct DatabaseWorker::Connection {
    std::unique_ptr<HistoryDatabase> database;
    std::exception_ptr openError;
};

DatabaseWorker::DatabaseWorker(Open open) : m_connection(std::make_shared<Connection>())
{
    auto opened = std::make_shared<QPromise<void>>();
    m_opened = opened->future();
    opened->start();
    m_worker.post([connection = m_connection, open = std::move(open), opened] {
        try {
            connection->database = open();
        } catch (...) {
            connection->openError = std::current_exception();
            // Kept as well as set on the promise, so each later job can pass it to its own future.
            opened->setException(connection->openError);
        }
        opened->finish();
    });
}

DatabaseWorker::~DatabaseWorker()
{
    m_worker.post([connection = m_connection] { connection->database.reset(); });
}

bool DatabaseWorker::waitForEndedWorkers(std::chrono::milliseconds timeout)
{
    return BackgroundThreads::waitUntilIdle(timeout);
}

void DatabaseWorker::post(Job job)
{
    m_worker.post(
        [connection = m_connection, job = std::move(job)] { job(connection->database.get(), connection->openError); });
}
