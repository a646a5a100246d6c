#include "services/llm/LLMError.h"

LLMError::LLMError(Kind kind, const QString& description, qint64 statusCode, const QString& message)
    : DescribedError(description), m_kind(kind), m_statusCode(statusCode), m_message(message)
{
}

LLMError LLMError::httpError(qint64 statusCode)
{
    return LLMError(Kind::httpError, QStringLiteral("HTTP error: %1").arg(statusCode), statusCode);
}

LLMError LLMError::apiError(const QString& message)
{
    return LLMError(Kind::apiError, QStringLiteral("API error: ") + message, 0, message);
}

LLMError LLMError::apiKeyMissing()
{
    return LLMError(Kind::apiKeyMissing, QStringLiteral("OpenRouter API key is missing. Please configure it in Settings."));
}

LLMError LLMError::invalidResponse()
{
    return LLMError(Kind::invalidResponse, QStringLiteral("Invalid response from API"));
}

LLMError LLMError::apiKeyInvalid()
{
    return LLMError(Kind::apiKeyInvalid,
                    QStringLiteral("OpenRouter API key contains a line break or another control character. "
                                   "Enter it again in Settings."));
}
