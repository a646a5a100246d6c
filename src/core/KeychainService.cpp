/*
 * Keeps two API keys in a secret store behind a per-key cache, offering synchronous reads and
 * writes on the caller's thread and awaitable ones run on a worker. Each key has a cache entry
 * whose generation moves on every set and on every backend change, so an answer to a read that
 * began earlier is returned but not cached. The shared instance starts with a store that refuses
 * everything and a log to standard error, and keeps them until setSharedBackend() installs the
 * real pair. Awaitable calls copy the store pointer into their job, and after the await they check
 * a weak pointer to the cache before touching it.
 */
#include "core/KeychainService.h"

#include "core/AppSettings.h"
#include "platform/SecretStore.h"
#include "platform/SystemLog.h"
#include "platform/Utf8.h"

#include <QCoroFuture>
#include <QFuture>

#include <array>
#include <cstdio>

// What a read of the store tells: the key or that there is none, or why it could not tell.
struct KeychainService::Reading {
    // ok with no key means the store answered that there is no item; ok false means the answer is
    // unknown, and failure says why.
    bool ok = false;
    std::optional<QString> key;
    QString failure;
};

namespace {

using Reading = KeychainService::Reading;

// A missing item is a known absence; a failed lookup or bytes that are not UTF-8 are failures, and
// a status outside the enum also ends up as a failure.
Reading interpret(const SecretStore::Lookup& lookup)
{
    switch (lookup.status) {
    case SecretStore::Lookup::Status::NotFound:
        return {.ok = true};
    case SecretStore::Lookup::Status::Failed:
        return {.failure = lookup.error};
    case SecretStore::Lookup::Status::Found:
        if (std::optional<QString> key = decodeUtf8(lookup.data))
            return {.ok = true, .key = std::move(key)};
        return {.failure = QStringLiteral("the stored item is not valid UTF-8 text")};
    }
    return {.failure = QStringLiteral("the secret store gave an unknown answer")};
}

// Stands in until the composition root installs the real store.
class UnconfiguredSecretStore final : public SecretStore {
public:
    // Every operation fails, so reads log a failure and give no key, and writes return false,
    // until a real store is installed.
    Lookup read(const QString&) override { return Lookup::failed(message()); }
    Outcome write(const QString&, const QByteArray&) override { return Outcome::failure(message(), reason()); }
    Outcome remove(const QString&) override { return Outcome::failure(message(), reason()); }

private:
    static QString message() { return QStringLiteral("no secret store is configured"); }
    static QString reason() { return QStringLiteral("No keyring is available to store the key"); }
};

class StandardErrorLog final : public SystemLog {
public:
    void write(const QString& line) override { std::fprintf(stderr, "%s\n", line.toUtf8().constData()); }
};

// The stand-ins live to the end of the process; the service only refers to them.
std::shared_ptr<SecretStore> unconfiguredStore()
{
    static UnconfiguredSecretStore store;
    // Built with an empty owner, so the pointer never deletes the static store, and copies held by
    // queued jobs stay valid to the end of the process.
    return {std::shared_ptr<SecretStore>(), &store};
}

SystemLog& standardErrorLog()
{
    static StandardErrorLog log;
    return log;
}

} // namespace

struct KeychainService::Account {
    const char* name;
    const char* label;
    // Position of this account's entry in Known::entries, which has room for two.
    std::size_t index;

    QString account() const { return QString::fromLatin1(name); }
};

struct KeychainService::Known {
    struct Entry {
        bool known = false;
        std::optional<QString> key;
        // Moves at every set, so that a read begun before it does not keep what it found.
        quint64 generation = 0;
    };

    Entry& operator[](const Account& account) { return entries[account.index]; }

    // Drops every cached key and moves each generation, so that reads still running against the
    // previous store are not cached.
    void forgetAll()
    {
        for (Entry& entry : entries)
            entry = {.generation = entry.generation + 1};
    }

    std::array<Entry, 2> entries;
};

namespace {

// The two indices must stay distinct and below the size of Known::entries.
const KeychainService::Account openRouterKey{"openRouterAPIKey", "OpenRouter API key", 0};
const KeychainService::Account deepgramKey{"deepgramAPIKey", "Deepgram API key", 1};

} // namespace

KeychainService::KeychainService(SecretStore& store, SystemLog& log)
    : m_store(std::shared_ptr<SecretStore>(), &store), m_log(&log), m_known(std::make_shared<Known>())
{
}

KeychainService::~KeychainService() = default;

KeychainService& KeychainService::shared()
{
    static KeychainService instance(*unconfiguredStore(), standardErrorLog());
    return instance;
}

// Jobs already submitted keep the store pointer they copied; clearing the cache stops keys of the
// old store from being served.
void KeychainService::setSharedBackend(std::shared_ptr<SecretStore> store, SystemLog& log)
{
    KeychainService& instance = shared();
    instance.m_store = std::move(store);
    instance.m_log = &log;
    instance.m_known->forgetAll();
}

bool KeychainService::releaseSharedBackend()
{
    KeychainService& instance = shared();
    instance.m_store = unconfiguredStore();
    instance.m_log = &standardErrorLog();
    instance.m_known->forgetAll();
    // False while the worker reports itself busy, in which case a submitted job may still be using
    // the released store.
    return !instance.m_worker.isBusy();
}

QString KeychainService::serviceName()
{
    return QStringLiteral("com.sondrel.app");
}

std::optional<QString> KeychainService::openRouterAPIKey() const
{
    return readKey(openRouterKey);
}

QCoro::Task<std::optional<QString>> KeychainService::fetchOpenRouterAPIKey()
{
    return fetchKey(openRouterKey);
}

bool KeychainService::setOpenRouterAPIKey(const std::optional<QString>& key)
{
    return writeKey(openRouterKey, key);
}

std::optional<QString> KeychainService::deepgramAPIKey() const
{
    return readKey(deepgramKey);
}

QCoro::Task<std::optional<QString>> KeychainService::fetchDeepgramAPIKey()
{
    return fetchKey(deepgramKey);
}

bool KeychainService::setDeepgramAPIKey(const std::optional<QString>& key)
{
    return writeKey(deepgramKey, key);
}

QCoro::Task<KeychainService::Stored> KeychainService::storeOpenRouterAPIKey(std::optional<QString> key)
{
    return storeKey(openRouterKey, std::move(key));
}

QCoro::Task<KeychainService::Stored> KeychainService::storeDeepgramAPIKey(std::optional<QString> key)
{
    return storeKey(deepgramKey, std::move(key));
}

std::optional<QString> KeychainService::readKey(const Account& account) const
{
    Known::Entry& entry = (*m_known)[account];
    if (entry.known)
        return entry.key;
    const quint64 generation = entry.generation;
    // Reads the store synchronously on the calling thread; the generation taken first lets keep()
    // drop the answer if a set or a backend change comes meanwhile.
    return keep(account, interpret(m_store->read(account.account())), generation);
}

QCoro::Task<std::optional<QString>> KeychainService::fetchKey(const Account& account)
{
    const Known::Entry& entry = (*m_known)[account];
    if (entry.known)
        co_return entry.key;
    const quint64 generation = entry.generation;
    const std::weak_ptr<Known> alive = m_known;
    // Named, not a temporary of the await expression: GCC 12 may destroy those twice.
    const QFuture<SecretStore::Lookup> read =
        m_worker.submit([store = m_store, name = account.account()] { return store->read(name); });
    // The lookup runs on the worker with the store pointer the job copied, so a backend swap
    // during the wait does not redirect it.
    const Reading reading = interpret(co_await read);
    // A destroyed service has freed its cache: the key is still returned, but nothing is kept.
    if (alive.expired())
        co_return reading.key;
    co_return keep(account, reading, generation);
}

std::optional<QString> KeychainService::keep(const Account& account, const Reading& reading, quint64 generation) const
{
    // A failure is logged and given as no key, and it is not cached, so the next call asks the
    // store again.
    if (!reading.ok) {
        m_log->write(
            QStringLiteral("[Keychain] Failed to get %1: %2").arg(QString::fromLatin1(account.label), reading.failure));
        return std::nullopt;
    }
    Known::Entry& entry = (*m_known)[account];
    // Example: a read starts at generation 3 and a set in between makes it 4, so this answer stays
    // out of the cache and the entry stays unknown.
    if (entry.generation == generation) {
        entry.known = true;
        entry.key = reading.key;
    }
    return reading.key;
}

bool KeychainService::writeKey(const Account& account, const std::optional<QString>& key)
{
    Known::Entry& entry = (*m_known)[account];
    // The cached value is dropped before the write, and the written key is not cached, so the next
    // read asks the store.
    entry = {.generation = entry.generation + 1};
    // A null or empty key removes the item instead of writing an empty secret.
    const SecretStore::Outcome outcome =
        key && !key->isEmpty() ? m_store->write(account.account(), key->toUtf8()) : m_store->remove(account.account());
    if (!outcome.ok)
        logFailedWrite(account, outcome.error);
    return outcome.ok;
}

QCoro::Task<KeychainService::Stored> KeychainService::storeKey(const Account& account, std::optional<QString> key)
{
    Known::Entry& entry = (*m_known)[account];
    entry = {.generation = entry.generation + 1};
    const quint64 generation = entry.generation;
    // An empty key counts as no key, so the job removes the item.
    if (key && key->isEmpty())
        key.reset();
    const std::weak_ptr<Known> alive = m_known;
    // Named, not a temporary of the await expression: GCC 12 may destroy those twice.
    const QFuture<SecretStore::Outcome> write = m_worker.submit([store = m_store, name = account.account(), key] {
        return key ? store->write(name, key->toUtf8()) : store->remove(name);
    });
    const SecretStore::Outcome outcome = co_await write;
    Stored stored{.ok = outcome.ok};
    if (!outcome.ok)
        stored.reason = outcome.reason.isEmpty() ? QStringLiteral("The keyring did not store the key") : outcome.reason;
    // Once the service is gone, only the outcome is returned: nothing is logged and nothing is
    // cached.
    if (alive.expired())
        co_return stored;
    if (!outcome.ok) {
        logFailedWrite(account, outcome.error);
        co_return stored;
    }
    Known::Entry& written = (*m_known)[account];
    // Caches the written key, or its absence after a removal, only when no later set or backend
    // change has moved the generation.
    if (written.generation == generation) {
        written.known = true;
        written.key = key;
    }
    co_return stored;
}

void KeychainService::logFailedWrite(const Account& account, const QString& error) const
{
    m_log->write(QStringLiteral("[Keychain] Failed to set %1: %2").arg(QString::fromLatin1(account.label), error));
}

KeychainService::MigrationResult KeychainService::migrateFromUserDefaults(const AppSettings& settings)
{
    // A field with no legacy key has nothing to move, so the store is not asked: this runs before the
    // event loop, and a locked keyring would hold the whole start-up.
    MigrationResult result;
    if (!settings.openRouterAPIKey.isEmpty()) {
        // A key the store already holds is kept and is not overwritten by the legacy one; the flag
        // is true once the store has a key, whether it was found or just written.
        result.holdsOpenRouterKey = openRouterAPIKey().has_value();
        if (!result.holdsOpenRouterKey) {
            // The flag follows the write's outcome, so after a failed write the caller keeps the
            // legacy field.
            result.holdsOpenRouterKey = setOpenRouterAPIKey(settings.openRouterAPIKey);
            m_log->write(QStringLiteral("[Keychain] Migrated OpenRouter API key from UserDefaults"));
        }
    }
    if (!settings.deepgramAPIKey.isEmpty()) {
        result.holdsDeepgramKey = deepgramAPIKey().has_value();
        if (!result.holdsDeepgramKey) {
            result.holdsDeepgramKey = setDeepgramAPIKey(settings.deepgramAPIKey);
            m_log->write(QStringLiteral("[Keychain] Migrated Deepgram API key from UserDefaults"));
        }
    }
    return result;
}

void KeychainService::clearAll()
{
    // Removes both items synchronously; writeKey logs each failure, and the final line is written
    // either way.
    setOpenRouterAPIKey(std::nullopt);
    setDeepgramAPIKey(std::nullopt);
    m_log->write(QStringLiteral("[Keychain] Cleared all API keys"));
}

QCoro::Task<QString> getDeepgramAPIKey(QString userKey, KeychainService& keychain)
{
    // Prefers the stored key; userKey is returned when the store has none or could not be read,
    // because the fetch gives no key in both cases.
    const std::optional<QString> stored = co_await keychain.fetchDeepgramAPIKey();
    co_return stored.value_or(userKey);
}

QCoro::Task<QString> getOpenRouterAPIKey(QString userKey, KeychainService& keychain)
{
    // The same fallback as getDeepgramAPIKey, for the OpenRouter key.
    const std::optional<QString> stored = co_await keychain.fetchOpenRouterAPIKey();
    co_return stored.value_or(userKey);
}
