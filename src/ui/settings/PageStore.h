#pragma once

#include "services/storage/HistoryManager.h"
#include "ui/settings/SettingsViewModel.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class SystemLog;

// How a settings page reaches its store for one operation, and where it writes what it drops. An
// operation takes a copy when it starts, so that it needs neither the page nor the window afterwards;
// the log outlives both (SettingsViewModel::Services).
struct PageStore {
    // Opens a new store object; empty when the page has no shell.
    SettingsViewModel::StoreFactory open;
    SystemLog& log;
    // The page's tag at the head of its log lines, e.g. "[Snippets]".
    QString component;

    // Writes "<component> <what> failed: <reason>": a failure that the page shows to nobody.
    void logDropped(const QString& what, const std::exception_ptr& error) const;
};

// A page's store for one operation: a new store object, open and ready, or nothing when the page has
// no way to open one or the store cannot be opened (the reason is logged). Opening starts at once, on
// the caller's thread, and is waited for on the store's own thread. The store goes when the operation
// lets go of it.
[[nodiscard]] QCoro::Task<std::unique_ptr<HistoryManager>> openPageStore(PageStore store);

// The same for an operation that tells the user why it failed: a store that cannot be opened throws
// what opening threw, and a page without a store throws a std::runtime_error that says so.
[[nodiscard]] QCoro::Task<std::unique_ptr<HistoryManager>> openPageStoreOrThrow(SettingsViewModel::StoreFactory open);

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
[[nodiscard]] QCoro::Task<PageWriteOutcome> writeOnPageStore(SettingsViewModel::StoreFactory open, Write write)
{
    // Named, not a temporary of the await expression: GCC 12 may destroy those twice.
    QCoro::Task<std::unique_ptr<HistoryManager>> opening = openPageStoreOrThrow(std::move(open));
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

// One change of a page: the write on a store of its own (writeOnPageStore), then `written` when the
// store took it, then the page's `reload`, which also follows a refused write, but not a store that
// could not be opened. Returns what refused the write, for the caller to show or to drop; `written`
// and the reload are skipped once the page has gone. Callers name the task before awaiting it: GCC 12
// may destroy a temporary of a co_await expression twice, and the writes' captures are not trivial.
template <typename Page, typename Write>
[[nodiscard]] QCoro::Task<PageWriteOutcome> changeOnPageStore(Page& page, QCoro::Task<> (Page::*reload)(),
                                                              SettingsViewModel::StoreFactory open, Write write,
                                                              std::function<void()> written)
{
    const QPointer<Page> self(&page);
    QCoro::Task<PageWriteOutcome> writing = writeOnPageStore(std::move(open), std::move(write));
    const PageWriteOutcome outcome = co_await writing;
    if (!outcome.refused && written && self)
        written();
    if (outcome.opened && self) {
        QCoro::Task<> reloading = (self->*reload)();
        co_await reloading;
    }
    co_return outcome;
}

// The same for a change that shows nobody why it failed: what refused it, the store not opening
// included, is logged as "<what> failed".
template <typename Page, typename Write>
[[nodiscard]] QCoro::Task<> changeOnPageStoreOrLog(Page& page, QCoro::Task<> (Page::*reload)(), PageStore store,
                                                   QString what, Write write)
{
    QCoro::Task<PageWriteOutcome> writing = changeOnPageStore(page, reload, store.open, std::move(write), {});
    const PageWriteOutcome outcome = co_await writing;
    if (outcome.refused)
        store.logDropped(what, outcome.refused);
}
