#pragma once

#include "services/DescribedError.h"

#include <QString>

// What the error types of the two clients share: the cases the two services report alike, and the
// status or the service's message that httpError and apiError carry. `Kind` lists the cases of the
// client's own type, which names the others.
template <typename Derived, typename Kind> class ServiceError : public DescribedError {
public:
    static Derived httpError(qint64 statusCode)
    {
        return Derived(Kind::httpError, QStringLiteral("HTTP error: %1").arg(statusCode), statusCode);
    }

    static Derived apiError(const QString& message)
    {
        return Derived(Kind::apiError, QStringLiteral("API error: ") + message, 0, message);
    }

    static Derived invalidResponse()
    {
        return Derived(Kind::invalidResponse, QStringLiteral("Invalid response from API"));
    }

    Kind kind() const { return m_kind; }
    // The status of httpError, else 0.
    qint64 statusCode() const { return m_statusCode; }
    // The service's message of apiError, else empty.
    QString message() const { return m_message; }

protected:
    ServiceError(Kind kind, const QString& description, qint64 statusCode = 0, const QString& message = {})
        : DescribedError(description), m_kind(kind), m_statusCode(statusCode), m_message(message)
    {
    }

private:
    Kind m_kind;
    qint64 m_statusCode;
    QString m_message;
};
