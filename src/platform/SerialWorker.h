#pragma once

#include "platform/BackgroundWork.h"

#include <QFuture>
#include <QPromise>

#include <functional>
#include <memory>
#include <type_traits>

// Runs jobs one at a time, in the order they were handed over, on a thread of its own (see
// BackgroundThreads), started with the first job. Nothing here waits for that thread: the program's end
// waits for the jobs handed over, unless they wait inside BackgroundThreads::away().
class SerialWorker {
public:
    SerialWorker();
    // Returns at once. The thread still runs every job already handed over, then ends.
    ~SerialWorker();

    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Queues `job`, which must not throw. What it captures is its own: the worker may be gone when it
    // runs, and it is destroyed on the worker's thread.
    void post(std::function<void()> job);

    // Queues `work()`; the future carries its result, or the exception it threw with its own type.
    template <typename Work> QFuture<std::invoke_result_t<Work&>> submit(Work work)
    {
        using Result = std::invoke_result_t<Work&>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        promise->start();
        post([promise, work = std::move(work)]() mutable { fulfil(*promise, work); });
        return future;
    }

    // Whether a job handed over has not run to its end yet.
    bool isBusy() const;

    struct Queue;

private:
    std::shared_ptr<Queue> m_queue;
};
