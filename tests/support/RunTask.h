#pragma once

#include "BlockingRun.h"

#include <exception>
#include <gtest/gtest.h>
#include <optional>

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
