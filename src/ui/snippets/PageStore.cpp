#include "ui/snippets/PageStore.h"

#include "services/storage/HistoryManager.h"

QCoro::Task<std::unique_ptr<HistoryManager>> openPageStore(SettingsViewModel::StoreFactory openStore)
{
    std::unique_ptr<HistoryManager> store;
    try {
        if (openStore)
            store = openStore();
        if (store)
            co_await store->opened();
    } catch (...) {
        store.reset();
    }
    co_return store;
}
