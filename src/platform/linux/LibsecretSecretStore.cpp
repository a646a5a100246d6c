#include "platform/linux/LibsecretSecretStore.h"

#include "platform/BackgroundThreads.h"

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
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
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

// No session bus, or no secret service on it to start.
bool isUnreachable(const GError* error)
{
    if (error->domain == G_SPAWN_ERROR)
        return true;
    if (error->domain == G_DBUS_ERROR) {
        switch (error->code) {
        case G_DBUS_ERROR_SERVICE_UNKNOWN:
        case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
        case G_DBUS_ERROR_NO_SERVER:
        case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
        case G_DBUS_ERROR_SPAWN_FAILED:
        case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
        case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
        case G_DBUS_ERROR_SPAWN_SERVICE_INVALID:
            return true;
        default:
            return false;
        }
    }
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
        case G_IO_ERROR_NOT_FOUND:
        case G_IO_ERROR_NOT_SUPPORTED:
        case G_IO_ERROR_CONNECTION_REFUSED:
        case G_IO_ERROR_CLOSED:
        case G_IO_ERROR_NOT_CONNECTED:
            return true;
        default:
            return false;
        }
    }
    return false;
}

// What the user is told of a failed change: that there is no keyring, or the keyring's own words
// without the bus's error name.
QString plainReason(const GError* error)
{
    if (isUnreachable(error))
        return QStringLiteral("No keyring is available to store the key");
    ErrorPtr copy(g_error_copy(error));
    g_dbus_error_strip_remote_error(copy.get());
    return QString::fromUtf8(copy->message);
}

SecretStore::Outcome failedChange(const GError* error)
{
    return SecretStore::Outcome::failure(describe(error), plainReason(error));
}

} // namespace

LibsecretSecretStore::LibsecretSecretStore(const QString& service) : m_service(service.toUtf8())
{
}

// Each call that waits on the Secret Service (which may never answer: a stalled keyring, an unlock
// prompt left open) runs inside BackgroundThreads::away() and touches only its own locals meanwhile,
// so that the program's end does not wait for it and the store may go while it waits.

SecretStore::Lookup LibsecretSecretStore::read(const QString& account)
{
    const QByteArray service = m_service;
    const QByteArray accountUtf8 = account.toUtf8();
    const SecretSchema apiKeySchema = schema();
    ErrorSlot error;
    GError** const errorOut = error.out();
    ValuePtr value(BackgroundThreads::away([&] {
        return secret_password_lookup_binary_sync(&apiKeySchema, nullptr, errorOut, "service", service.constData(),
                                                  "account", accountUtf8.constData(), nullptr);
    }));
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
    const QByteArray service = m_service;
    const SecretSchema apiKeySchema = schema();
    ValuePtr value(secret_value_new(data.constData(), data.size(), "text/plain"));
    SecretValue* const secret = value.get();
    ErrorSlot error;
    GError** const errorOut = error.out();
    const gboolean stored = BackgroundThreads::away([&] {
        return secret_password_store_binary_sync(&apiKeySchema, SECRET_COLLECTION_DEFAULT, label.constData(), secret,
                                                 nullptr, errorOut, "service", service.constData(), "account",
                                                 accountUtf8.constData(), nullptr);
    });
    if (ErrorPtr failure = error.take())
        return failedChange(failure.get());
    if (!stored)
        return Outcome::failure(QStringLiteral("the secret service did not store the item"),
                                QStringLiteral("The keyring did not store the key"));
    return Outcome::success();
}

SecretStore::Outcome LibsecretSecretStore::remove(const QString& account)
{
    const QByteArray service = m_service;
    const QByteArray accountUtf8 = account.toUtf8();
    const SecretSchema apiKeySchema = schema();
    ErrorSlot error;
    GError** const errorOut = error.out();
    // FALSE without an error means there was nothing to remove, which counts as success.
    BackgroundThreads::away([&] {
        return secret_password_clear_sync(&apiKeySchema, nullptr, errorOut, "service", service.constData(), "account",
                                          accountUtf8.constData(), nullptr);
    });
    if (ErrorPtr failure = error.take())
        return failedChange(failure.get());
    return Outcome::success();
}
