#pragma once

#include "platform/BackgroundThreads.h"

#include <QFuture>
#include <QPromise>

#include <exception>
#include <memory>
#include <type_traits>

// Runs `work()` and settles the promise with its result, or with the very exception it threw.
template <typename Result, typename Work> void fulfil(QPromise<Result>& promise, Work& work)
{
    try {
        if constexpr (std::is_void_v<Result>)
            work();
        else
            promise.addResult(work());
    } catch (...) {
        promise.setException(std::current_exception());
    }
    promise.finish();
}

// Runs `work()` on a thread of its own (see BackgroundThreads): the program's end waits for it, unless it
// waits inside BackgroundThreads::away(). Awaiting the future resumes on the awaiting thread with the
// result, or rethrows the exception `work` threw with its own type. What `work` captures is its own:
// its caller may be gone when it ends.
template <typename Work> QFuture<std::invoke_result_t<Work&>> runInBackground(Work work)
{
    using Result = std::invoke_result_t<Work&>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    BackgroundThreads::start([promise, work = std::move(work)]() mutable { fulfil(*promise, work); });
    return future;
}
