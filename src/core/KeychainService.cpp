#include "core/KeychainService.h"

#include "core/AppSettings.h"
#include "platform/SecretStore.h"
#include "platform/SystemLog.h"
#include "platform/Utf8.h"

#include <cstdio>

namespace {

constexpr auto openRouterAccount = "openRouterAPIKey";
constexpr auto openRouterLabel = "OpenRouter API key";
constexpr auto deepgramAccount = "deepgramAPIKey";
constexpr auto deepgramLabel = "Deepgram API key";

// Stands in until the composition root installs the real store.
class UnconfiguredSecretStore final : public SecretStore {
public:
    Lookup read(const QString&) override { return Lookup::failed(message()); }
    Outcome write(const QString&, const QByteArray&) override { return Outcome::failure(message()); }
    Outcome remove(const QString&) override { return Outcome::failure(message()); }

private:
    static QString message() { return QStringLiteral("no secret store is configured"); }
};

class StandardErrorLog final : public SystemLog {
public:
    void write(const QString& line) override { std::fprintf(stderr, "%s\n", line.toUtf8().constData()); }
};

} // namespace

KeychainService::KeychainService(SecretStore& store, SystemLog& log) : m_store(&store), m_log(&log) {}

KeychainService& KeychainService::shared()
{
    static UnconfiguredSecretStore unconfiguredStore;
    static StandardErrorLog standardError;
    static KeychainService instance(unconfiguredStore, standardError);
    return instance;
}

void KeychainService::setSharedBackend(SecretStore& store, SystemLog& log)
{
    KeychainService& instance = shared();
    instance.m_store = &store;
    instance.m_log = &log;
}

QString KeychainService::serviceName()
{
    return QStringLiteral("com.sondrel.app");
}

std::optional<QString> KeychainService::openRouterAPIKey() const
{
    return readKey(openRouterAccount, openRouterLabel);
}

bool KeychainService::setOpenRouterAPIKey(const std::optional<QString>& key)
{
    return writeKey(openRouterAccount, openRouterLabel, key);
}

std::optional<QString> KeychainService::deepgramAPIKey() const
{
    return readKey(deepgramAccount, deepgramLabel);
}

bool KeychainService::setDeepgramAPIKey(const std::optional<QString>& key)
{
    return writeKey(deepgramAccount, deepgramLabel, key);
}

std::optional<QString> KeychainService::readKey(const char* account, const char* label) const
{
    const SecretStore::Lookup lookup = m_store->read(QString::fromLatin1(account));
    QString failure;
    switch (lookup.status) {
    case SecretStore::Lookup::Status::NotFound:
        return std::nullopt;
    case SecretStore::Lookup::Status::Failed:
        failure = lookup.error;
        break;
    case SecretStore::Lookup::Status::Found:
        if (std::optional<QString> key = decodeUtf8(lookup.data))
            return key;
        failure = QStringLiteral("the stored item is not valid UTF-8 text");
        break;
    }
    m_log->write(QStringLiteral("[Keychain] Failed to get %1: %2").arg(QString::fromLatin1(label), failure));
    return std::nullopt;
}

bool KeychainService::writeKey(const char* account, const char* label, const std::optional<QString>& key)
{
    const QString name = QString::fromLatin1(account);
    const SecretStore::Outcome outcome =
        key && !key->isEmpty() ? m_store->write(name, key->toUtf8()) : m_store->remove(name);
    if (!outcome.ok)
        m_log->write(
            QStringLiteral("[Keychain] Failed to set %1: %2").arg(QString::fromLatin1(label), outcome.error));
    return outcome.ok;
}

KeychainService::MigrationResult KeychainService::migrateFromUserDefaults(const AppSettings& settings)
{
    MigrationResult result;
    result.holdsOpenRouterKey = openRouterAPIKey().has_value();
    if (!result.holdsOpenRouterKey && !settings.openRouterAPIKey.isEmpty()) {
        result.holdsOpenRouterKey = setOpenRouterAPIKey(settings.openRouterAPIKey);
        m_log->write(QStringLiteral("[Keychain] Migrated OpenRouter API key from UserDefaults"));
    }
    result.holdsDeepgramKey = deepgramAPIKey().has_value();
    if (!result.holdsDeepgramKey && !settings.deepgramAPIKey.isEmpty()) {
        result.holdsDeepgramKey = setDeepgramAPIKey(settings.deepgramAPIKey);
        m_log->write(QStringLiteral("[Keychain] Migrated Deepgram API key from UserDefaults"));
    }
    return result;
}

void KeychainService::clearAll()
{
    setOpenRouterAPIKey(std::nullopt);
    setDeepgramAPIKey(std::nullopt);
    m_log->write(QStringLiteral("[Keychain] Cleared all API keys"));
}

QString getDeepgramAPIKey(const QString& userKey, const KeychainService& keychain)
{
    return keychain.deepgramAPIKey().value_or(userKey);
}

QString getOpenRouterAPIKey(const QString& userKey, const KeychainService& keychain)
{
    return keychain.openRouterAPIKey().value_or(userKey);
}
