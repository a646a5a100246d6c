#include "services/speech/SpeechError.h"

SpeechError::SpeechError(Kind kind, const QString& description, qint64 statusCode, const QString& message)
    : DescribedError(description), m_kind(kind), m_statusCode(statusCode), m_message(message)
{
}

SpeechError SpeechError::httpError(qint64 statusCode)
{
    return SpeechError(Kind::httpError, QStringLiteral("HTTP error: %1").arg(statusCode), statusCode);
}

SpeechError SpeechError::apiError(const QString& message)
{
    return SpeechError(Kind::apiError, QStringLiteral("API error: ") + message, 0, message);
}

SpeechError SpeechError::apiKeyMissing()
{
    return SpeechError(Kind::apiKeyMissing, QStringLiteral("Deepgram API key is missing. Get one at ") + consoleURL());
}

SpeechError SpeechError::audioFileNotFound()
{
    return SpeechError(Kind::audioFileNotFound, QStringLiteral("Audio file not found"));
}

SpeechError SpeechError::invalidResponse()
{
    return SpeechError(Kind::invalidResponse, QStringLiteral("Invalid response from API"));
}

SpeechError SpeechError::apiKeyInvalid()
{
    return SpeechError(Kind::apiKeyInvalid,
                       QStringLiteral("Deepgram API key contains a line break or another control character. "
                                      "Enter it again in Settings."));
}

QString SpeechError::consoleURL()
{
    return QStringLiteral("https://console.deepgram.com");
}
