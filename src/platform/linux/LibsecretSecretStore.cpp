#include "platform/linux/LibsecretSecretStore.h"

#include <libsecret/secret.h>

#include <memory>

namespace {

const SecretSchema& schema()
{
    static const SecretSchema apiKeySchema = {
        "com.sondrel.app.ApiKey",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return apiKeySchema;
}

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using ValuePtr = std::unique_ptr<SecretValue, ValueUnref>;

// Owns the GError a libsecret call may set.
class ErrorSlot {
public:
    GError** out() { return &m_raw; }
    ErrorPtr take() { return ErrorPtr(std::exchange(m_raw, nullptr)); }
    ~ErrorSlot()
    {
        if (m_raw)
            g_error_free(m_raw);
    }

private:
    GError* m_raw = nullptr;
};

QString describe(const GError* error)
{
    return QString::fromUtf8(error->message) + QStringLiteral(" (secret service error %1)").arg(error->code);
}

} // namespace

LibsecretSecretStore::LibsecretSecretStore(QString service) : m_service(service.toUtf8()) {}

SecretStore::Lookup LibsecretSecretStore::read(const QString& account)
{
    const QByteArray accountUtf8 = account.toUtf8();
    ErrorSlot error;
    ValuePtr value(secret_password_lookup_binary_sync(&schema(), nullptr, error.out(), "service",
                                                      m_service.constData(), "account", accountUtf8.constData(),
                                                      nullptr));
    if (ErrorPtr failure = error.take())
        return Lookup::failed(describe(failure.get()));
    if (!value)
        return Lookup::notFound();
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    return Lookup::found(QByteArray(bytes, static_cast<qsizetype>(length)));
}

SecretStore::Outcome LibsecretSecretStore::write(const QString& account, const QByteArray& data)
{
    const QByteArray accountUtf8 = account.toUtf8();
    const QByteArray label = QStringLiteral("Sondrel: %1").arg(account).toUtf8();
    ValuePtr value(secret_value_new(data.constData(), data.size(), "text/plain"));
    ErrorSlot error;
    const gboolean stored = secret_password_store_binary_sync(
        &schema(), SECRET_COLLECTION_DEFAULT, label.constData(), value.get(), nullptr, error.out(), "service",
        m_service.constData(), "account", accountUtf8.constData(), nullptr);
    if (ErrorPtr failure = error.take())
        return Outcome::failure(describe(failure.get()));
    if (!stored)
        return Outcome::failure(QStringLiteral("the secret service did not store the item"));
    return Outcome::success();
}

SecretStore::Outcome LibsecretSecretStore::remove(const QString& account)
{
    const QByteArray accountUtf8 = account.toUtf8();
    ErrorSlot error;
    // FALSE without an error means there was nothing to remove, which counts as success.
    secret_password_clear_sync(&schema(), nullptr, error.out(), "service", m_service.constData(), "account",
                               accountUtf8.constData(), nullptr);
    if (ErrorPtr failure = error.take())
        return Outcome::failure(describe(failure.get()));
    return Outcome::success();
}
