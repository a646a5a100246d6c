#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <utility>

// Free of any test framework, for the tests and the benchmarks alike.

// Runs a task to its end in a local event loop: returns its value or rethrows what it threw. The
// thread needs an application object. (QCoro::waitFor alone would wait forever for a task that
// throws: its helper coroutine ends in the exception before it can quit the loop.)
template <typename T> T runTask(QCoro::Task<T> task)
{
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
    };
    auto capture = [](QCoro::Task<T> inner) -> QCoro::Task<Outcome> {
        try {
            T value = co_await std::move(inner);
            co_return Outcome{std::move(value), nullptr};
        } catch (...) {
            co_return Outcome{std::nullopt, std::current_exception()};
        }
    };
    Outcome outcome = QCoro::waitFor(capture(std::move(task)));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return std::move(*outcome.value);
}

// The same for a task without a value.
inline void runTask(QCoro::Task<void> task)
{
    struct Outcome {
        std::exception_ptr error;
    };
    auto capture = [](QCoro::Task<void> inner) -> QCoro::Task<Outcome> {
        try {
            co_await std::move(inner);
            co_return Outcome{nullptr};
        } catch (...) {
            co_return Outcome{std::current_exception()};
        }
    };
    if (const Outcome outcome = QCoro::waitFor(capture(std::move(task))); outcome.error)
        std::rethrow_exception(outcome.error);
}
