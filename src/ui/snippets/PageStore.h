#pragma once

#include "services/storage/HistoryManager.h"
#include "ui/settings/SettingsViewModel.h"

#include <QCoroTask>

#include <exception>
#include <memory>

// A settings page's store for one operation: a new store object, open and ready, or nothing when the
// page has no way to open one or the store cannot be opened (the reason is dropped). Opening starts at
// once, on the caller's thread, and is waited for on the store's own thread. The store goes when the
// operation lets go of it.
[[nodiscard]] QCoro::Task<std::unique_ptr<HistoryManager>> openPageStore(SettingsViewModel::StoreFactory openStore);

// The same for an operation that tells the user why it failed: a store that cannot be opened throws
// what opening threw, and a page without a store throws a std::runtime_error that says so.
[[nodiscard]] QCoro::Task<std::unique_ptr<HistoryManager>>
openPageStoreOrThrow(SettingsViewModel::StoreFactory openStore);

// What stopped a page's write, or nothing when the store took it; and whether a store was opened at
// all. (A task cannot carry a bare std::exception_ptr: it keeps its own failure as one.)
struct PageWriteOutcome {
    std::exception_ptr refused;
    bool opened = true;
};

// One write of a page, `write(store)` awaited on a store opened for it alone. Nothing is thrown: what
// refused the write, or stopped the store from opening, comes back in the outcome. The store goes
// before the task ends.
template <typename Write>
[[nodiscard]] QCoro::Task<PageWriteOutcome> writeOnPageStore(SettingsViewModel::StoreFactory openStore, Write write)
{
    // Named, not a temporary of the await expression: GCC 12 may destroy those twice.
    QCoro::Task<std::unique_ptr<HistoryManager>> opening = openPageStoreOrThrow(std::move(openStore));
    std::unique_ptr<HistoryManager> store;
    try {
        store = co_await opening;
    } catch (...) {
        co_return PageWriteOutcome{.refused = std::current_exception(), .opened = false};
    }
    try {
        co_await write(*store);
    } catch (...) {
        co_return PageWriteOutcome{.refused = std::current_exception()};
    }
    co_return PageWriteOutcome{};
}
