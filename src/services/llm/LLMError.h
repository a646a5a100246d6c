#pragma once

#include "services/DescribedError.h"

#include <QString>

// The failures of the chat-completion client, each with the description the user sees.
class LLMError final : public DescribedError {
public:
    enum class Kind { httpError, apiError, apiKeyMissing, invalidResponse, apiKeyInvalid };

    static LLMError httpError(qint64 statusCode);
    static LLMError apiError(const QString& message);
    static LLMError apiKeyMissing();
    static LLMError invalidResponse();
    // A key with a line break or another control character, which must not go into a header.
    static LLMError apiKeyInvalid();

    Kind kind() const { return m_kind; }
    // The status of httpError, else 0.
    qint64 statusCode() const { return m_statusCode; }
    // The service's message of apiError, else empty.
    QString message() const { return m_message; }

private:
    LLMError(Kind kind, const QString& description, qint64 statusCode = 0, const QString& message = {});

    Kind m_kind;
    qint64 m_statusCode;
    QString m_message;
};
