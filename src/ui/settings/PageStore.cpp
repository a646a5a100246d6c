#include "ui/settings/PageStore.h"

#include "platform/SystemLog.h"
#include "services/DescribedError.h"
#include "services/storage/HistoryManager.h"

#include <stdexcept>

void PageStore::logDropped(const QString& what, const std::exception_ptr& error) const
{
    log.write(component + u' ' + what + QStringLiteral(" failed: ") + describe(error).textualForm);
}

QCoro::Task<std::unique_ptr<HistoryManager>> openPageStoreOrThrow(SettingsViewModel::StoreFactory open)
{
    std::unique_ptr<HistoryManager> store = open ? open() : nullptr;
    if (!store)
        throw std::runtime_error("No store is available.");
    co_await store->opened();
    co_return store;
}

QCoro::Task<std::unique_ptr<HistoryManager>> openPageStore(PageStore store)
{
    QCoro::Task<std::unique_ptr<HistoryManager>> opening = openPageStoreOrThrow(store.open);
    try {
        co_return co_await opening;
    } catch (...) {
        store.logDropped(QStringLiteral("Opening the store"), std::current_exception());
        co_return std::unique_ptr<HistoryManager>();
    }
}
