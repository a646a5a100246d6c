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
        // What failed, for the log.
        QString error;
        // Why, in plain words for the user; the description when the store has no better words.
        QString reason;

        static Outcome success() { return {true, {}, {}}; }
        static Outcome failure(QString description, QString plainReason = {})
        {
            if (plainReason.isEmpty())
                plainReason = description;
            return {false, std::move(description), std::move(plainReason)};
        }
    };

    virtual ~SecretStore() = default;

    virtual Lookup read(const QString& account) = 0;
    // Replaces the item's data when the item exists, else adds it.
    virtual Outcome write(const QString& account, const QByteArray& data) = 0;
    // Succeeds when the item was removed or did not exist.
    virtual Outcome remove(const QString& account) = 0;
};
