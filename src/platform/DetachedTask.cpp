#include "platform/DetachedTask.h"

#include "platform/SystemLog.h"

#include <exception>

namespace {

QCoro::Task<> logWhatEscapes(QCoro::Task<> task, SystemLog& log, QString context)
{
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        log.write(context + QStringLiteral(" failed: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        log.write(context + QStringLiteral(" failed with an exception of unknown type"));
    }
}

} // namespace

namespace detachedTask {

void start(QCoro::Task<> task, SystemLog& log, QString context)
{
    // The outer task catches everything, so dropping it loses nothing.
    static_cast<void>(logWhatEscapes(std::move(task), log, std::move(context)));
}

} // namespace detachedTask
