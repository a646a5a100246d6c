#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <type_traits>
#include <utility>

class SystemLog;

namespace detachedTask {

void start(QCoro::Task<> task, SystemLog& log, QString context);

template <typename T> QCoro::Task<> withoutResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}

} // namespace detachedTask

// Lets `task` run on by itself, its result unused. An exception that escapes it is written to `log`
// as "<context> failed: <what>" instead of staying in a promise that nobody reads. `log` must outlive
// the task; `context` names the component and the work, e.g. "[Pipeline] Opening the history store".
// clang-tidy takes `context` for a parameter only read, as it cannot resolve the calls that depend on T.
// NOLINTNEXTLINE(performance-unnecessary-value-param): it is moved into the task on both branches.
template <typename T> void startDetached(QCoro::Task<T>&& task, SystemLog& log, QString context)
{
    if constexpr (std::is_void_v<T>)
        detachedTask::start(std::move(task), log, std::move(context));
    else
        detachedTask::start(detachedTask::withoutResult(std::move(task)), log, std::move(context));
}
