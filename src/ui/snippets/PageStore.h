#pragma once

#include "ui/settings/SettingsViewModel.h"

#include <QCoroTask>

#include <exception>
#include <memory>

class HistoryManager;

// A settings page's store for one operation: a new store object, open and ready, or nothing when the
// page has no way to open one or the store cannot be opened (the reason is dropped). Opening starts at
// once, on the caller's thread, and is waited for on the store's own thread. The store goes when the
// operation lets go of it.
[[nodiscard]] QCoro::Task<std::unique_ptr<HistoryManager>> openPageStore(SettingsViewModel::StoreFactory openStore);

// The same for an operation that tells the user why it failed: a store that cannot be opened throws
// what opening threw, and a page without a store throws a std::runtime_error that says so.
[[nodiscard]] QCoro::Task<std::unique_ptr<HistoryManager>>
openPageStoreOrThrow(SettingsViewModel::StoreFactory openStore);

// What stopped a page's write, or nothing when the store took it. (A task cannot carry a bare
// std::exception_ptr: it keeps its own failure as one.)
struct PageWriteOutcome {
    std::exception_ptr refused;
};
