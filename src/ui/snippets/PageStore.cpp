#include "ui/snippets/PageStore.h"

#include "services/storage/HistoryManager.h"

#include <stdexcept>

QCoro::Task<std::unique_ptr<HistoryManager>> openPageStoreOrThrow(SettingsViewModel::StoreFactory openStore)
{
    std::unique_ptr<HistoryManager> store = openStore ? openStore() : nullptr;
    if (!store)
        throw std::runtime_error("No store is available.");
    co_await store->opened();
    co_return store;
}

QCoro::Task<std::unique_ptr<HistoryManager>> openPageStore(SettingsViewModel::StoreFactory openStore)
{
    QCoro::Task<std::unique_ptr<HistoryManager>> opening = openPageStoreOrThrow(std::move(openStore));
    try {
        co_return co_await opening;
    } catch (...) {
        co_return std::unique_ptr<HistoryManager>();
    }
}
