#pragma once

#include <QByteArray>
#include <QString>

// Small secrets (API keys) kept by the desktop's secret service, one item per account.
// A missing item is its own result, distinct from a failure of the store.
class SecretStore {
public:
    struct Lookup {
        enum class Status { Found, NotFound, Failed };
        Status status = Status::NotFound;
        QByteArray data;
        QString error;

        static Lookup found(QByteArray bytes) { return {Status::Found, std::move(bytes), {}}; }
        static Lookup notFound() { return {Status::NotFound, {}, {}}; }
        static Lookup failed(QString description) { return {Status::Failed, {}, std::move(description)}; }
    };

    struct Outcome {
        bool ok = true;
        QString error;

        static Outcome success() { return {true, {}}; }
        static Outcome failure(QString description) { return {false, std::move(description)}; }
    };

    virtual ~SecretStore() = default;

    virtual Lookup read(const QString& account) = 0;
    // Replaces the item's data when the item exists, else adds it.
    virtual Outcome write(const QString& account, const QByteArray& data) = 0;
    // Succeeds when the item was removed or did not exist.
    virtual Outcome remove(const QString& account) = 0;
};
