/*
 * Keeps observers in a registry that the center owns and that each token refers to only weakly. A
 * token removes its entry when it is reset, reassigned or destroyed, and does nothing once the
 * registry is gone. A post copies the matching entries, holds the registry alive for itself, and
 * calls each copied handler only if its id is still registered.
 */
#include "core/NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <utility>
#include <vector>

struct NotificationCenter::Registry {
    struct Entry {
        std::uint64_t id;
        QString name;
        // Shared so that a handler whose observer is removed while it runs stays alive until it returns.
        std::shared_ptr<std::function<void()>> handler;
    };

    bool contains(std::uint64_t id) const
    {
        return std::any_of(entries.begin(), entries.end(), [id](const Entry& entry) { return entry.id == id; });
    }

    void remove(std::uint64_t id)
    {
        std::erase_if(entries, [id](const Entry& entry) { return entry.id == id; });
    }

    std::vector<Entry> entries;
    // Starts at 1 so that id 0 can mark a token that holds no observer; removing id 0 matches no
    // entry.
    std::uint64_t nextId = 1;
};

NotificationCenter::ObserverToken::ObserverToken(std::weak_ptr<Registry> registry, std::uint64_t id)
    : m_registry(std::move(registry)), m_id(id)
{
}

// The source is left holding no registry and id 0, so its destructor removes nothing.
NotificationCenter::ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : m_registry(std::move(other.m_registry)), m_id(std::exchange(other.m_id, 0))
{
}

NotificationCenter::ObserverToken& NotificationCenter::ObserverToken::operator=(ObserverToken&& other) noexcept
{
    if (this != &other) {
        // Drops this token's own observer before it takes over the other token's observer.
        reset();
        m_registry = std::move(other.m_registry);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

NotificationCenter::ObserverToken::~ObserverToken()
{
    reset();
}

void NotificationCenter::ObserverToken::reset()
{
    if (const std::shared_ptr<Registry> registry = m_registry.lock())
        registry->remove(m_id);
    m_registry.reset();
    m_id = 0;
}

NotificationCenter::NotificationCenter() : m_registry(std::make_shared<Registry>())
{
}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter::ObserverToken NotificationCenter::addObserver(const QString& name, std::function<void()> handler)
{
    const std::uint64_t id = m_registry->nextId++;
    m_registry->entries.push_back({id, name, std::make_shared<std::function<void()>>(std::move(handler))});
    return ObserverToken(m_registry, id);
}

void NotificationCenter::post(const QString& name)
{
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());

    // Iterates over a copy, so handlers can add or remove observers while the post runs; observers
    // added during the post are not called by it.
    std::vector<Registry::Entry> receivers;
    std::copy_if(m_registry->entries.begin(), m_registry->entries.end(), std::back_inserter(receivers),
                 [&name](const Registry::Entry& entry) { return entry.name == name; });
    // A handler may destroy the center itself; the registry outlives this post.
    const std::shared_ptr<Registry> registry = m_registry;
    for (const Registry::Entry& receiver : receivers) {
        // An entry removed by an earlier handler fails contains() and is skipped, while its shared
        // handler stays valid; an empty std::function is never called.
        if (registry->contains(receiver.id) && *receiver.handler)
            (*receiver.handler)();
    }
}
