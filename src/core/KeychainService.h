#pragma once

#include "platform/SerialWorker.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

struct AppSettings;
class SecretStore;
class SystemLog;

// The two service API keys, kept in the desktop's secret store and nowhere else. Store failures
// never reach the caller as errors: a failed read looks like a missing key, and every failure is
// logged. Setters report whether the store accepted the change; the stores also say why it did not,
// in words for the user.
//
// What a read found (a key, or that there is none) is kept and answered from then on, until a set
// or delete of that key drops it; a failed read is not kept. Everything is called on one thread, the
// main thread; the fetches and stores hand the store's own work to a worker thread of the service's
// own, so that a locked keyring, which waits for the user to unlock it, never holds the event loop, and
// reach the store one at a time in the order they were asked. Nothing waits for that work: a store
// given by reference must outlive every fetch and store under way (the program's end waits for them);
// the shared instance's work holds its store itself.
class KeychainService {
public:
    KeychainService(SecretStore& store, SystemLog& log);
    ~KeychainService();

    KeychainService(const KeychainService&) = delete;
    KeychainService& operator=(const KeychainService&) = delete;

    // The process-wide instance. The composition root gives it its backend once, before first use,
    // and takes it back before the log goes; outside that time every operation fails like an
    // unreachable store. Work already handed to the worker shares ownership of the store it was asked of.
    static KeychainService& shared();
    static void setSharedBackend(std::shared_ptr<SecretStore> store, SystemLog& log);
    // Puts the shared instance back in its unconfigured state, waiting for nothing, and returns whether
    // the store's work had all ended. What is still under way (on a keyring's unlock prompt, say) keeps
    // its store alive until it ends, and its answer is no longer kept.
    static bool releaseSharedBackend();

    // What a store of a key came to: accepted, or refused with the store's reason in plain words.
    struct Stored {
        bool ok = true;
        QString reason;

        explicit operator bool() const { return ok; }
    };

    // The service under which both keys are stored.
    static QString serviceName();

    // The stored key. Unless it is known already, the store is asked on the calling thread, which
    // waits for it: for the start-up migration, before the event loop runs.
    std::optional<QString> openRouterAPIKey() const;
    // The same, read on a worker thread when it is not known already; resumes on the caller's thread.
    [[nodiscard]] QCoro::Task<std::optional<QString>> fetchOpenRouterAPIKey();
    // An absent or empty key deletes the item. The store is asked on the calling thread, which waits:
    // for the start-up migration; views use the store operations below.
    bool setOpenRouterAPIKey(const std::optional<QString>& key);
    // The same, written on a worker thread after every fetch and store asked before it; resumes on the
    // caller's thread with whether the store accepted the change. What was written is then known.
    [[nodiscard]] QCoro::Task<Stored> storeOpenRouterAPIKey(std::optional<QString> key);
    std::optional<QString> deepgramAPIKey() const;
    [[nodiscard]] QCoro::Task<std::optional<QString>> fetchDeepgramAPIKey();
    bool setDeepgramAPIKey(const std::optional<QString>& key);
    [[nodiscard]] QCoro::Task<Stored> storeDeepgramAPIKey(std::optional<QString> key);

    // For each legacy key the record holds, whether the store holds a key of that service once the
    // migration is done; false for a field with no legacy key.
    struct MigrationResult {
        bool holdsOpenRouterKey = false;
        bool holdsDeepgramKey = false;
    };
    // Copies each legacy key of the settings record into the store where the store has none.
    MigrationResult migrateFromUserDefaults(const AppSettings& settings);
    void clearAll();

    struct Account;
    struct Known;
    struct Reading;

private:
    std::optional<QString> readKey(const Account& account) const;
    [[nodiscard]] QCoro::Task<std::optional<QString>> fetchKey(const Account& account);
    [[nodiscard]] QCoro::Task<Stored> storeKey(const Account& account, std::optional<QString> key);
    void logFailedWrite(const Account& account, const QString& error) const;
    // Logs a failed read, and keeps what a read found unless a set came after its start.
    std::optional<QString> keep(const Account& account, const Reading& reading, quint64 generation) const;
    bool writeKey(const Account& account, const std::optional<QString>& key);

    std::shared_ptr<SecretStore> m_store;
    SystemLog* m_log;
    // Shared with the fetches under way, which keep what they read only while the service exists.
    std::shared_ptr<Known> m_known;
    // The store's reads and writes, one at a time in the order asked.
    SerialWorker m_worker;
};

// The key to use for a request: the stored key when there is one (even an empty one), else userKey.
// Read as KeychainService's fetches read it.
[[nodiscard]] QCoro::Task<QString> getDeepgramAPIKey(QString userKey, KeychainService& keychain);
[[nodiscard]] QCoro::Task<QString> getOpenRouterAPIKey(QString userKey, KeychainService& keychain);
