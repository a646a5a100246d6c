#pragma once

#include <QString>

#include <optional>

struct AppSettings;
class SecretStore;
class SystemLog;

// The two service API keys, kept in the desktop's secret store and nowhere else. Store failures
// never reach the caller as errors: a failed read looks like a missing key, and every failure is
// logged. Setters report whether the store accepted the change.
class KeychainService {
public:
    KeychainService(SecretStore& store, SystemLog& log);

    // The process-wide instance. The composition root gives it its backend once, before first use;
    // until then every operation fails like an unreachable store.
    static KeychainService& shared();
    static void setSharedBackend(SecretStore& store, SystemLog& log);

    // The service under which both keys are stored.
    static QString serviceName();

    std::optional<QString> openRouterAPIKey() const;
    // An absent or empty key deletes the item.
    bool setOpenRouterAPIKey(const std::optional<QString>& key);
    std::optional<QString> deepgramAPIKey() const;
    bool setDeepgramAPIKey(const std::optional<QString>& key);

    // Which keys the store holds once a migration is done.
    struct MigrationResult {
        bool holdsOpenRouterKey = false;
        bool holdsDeepgramKey = false;
    };
    // Copies each legacy key of the settings record into the store where the store has none.
    MigrationResult migrateFromUserDefaults(const AppSettings& settings);
    void clearAll();

private:
    std::optional<QString> readKey(const char* account, const char* label) const;
    bool writeKey(const char* account, const char* label, const std::optional<QString>& key);

    SecretStore* m_store;
    SystemLog* m_log;
};

// The key to use for a request: the stored key when there is one (even an empty one), else userKey.
QString getDeepgramAPIKey(const QString& userKey, const KeychainService& keychain = KeychainService::shared());
QString getOpenRouterAPIKey(const QString& userKey, const KeychainService& keychain = KeychainService::shared());
