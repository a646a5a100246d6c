#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

// Runs a task to its end in a local event loop, for tests: returns its value or rethrows what it
// threw. (QCoro::waitFor alone would wait forever for a task that throws.)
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

// The exception of type E that `task` throws; fails the test when it ends otherwise.
template <typename E, typename T> std::optional<E> runTaskExpecting(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const E& error) {
        return error;
    } catch (const std::exception& other) {
        ADD_FAILURE() << "the task threw another error: " << other.what();
        return std::nullopt;
    }
    ADD_FAILURE() << "the task did not fail";
    return std::nullopt;
}
