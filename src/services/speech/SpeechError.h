#pragma once

#include "services/DescribedError.h"

#include <QString>

// The failures of the speech-to-text client, each with the description the user sees.
class SpeechError final : public DescribedError {
public:
    enum class Kind { httpError, apiError, apiKeyMissing, audioFileNotFound, invalidResponse, apiKeyInvalid };

    static SpeechError httpError(qint64 statusCode);
    static SpeechError apiError(const QString& message);
    static SpeechError apiKeyMissing();
    // Declared for completeness: an unreadable recording ends the call with the platform's file error.
    static SpeechError audioFileNotFound();
    static SpeechError invalidResponse();
    // A key with a line break or another control character, which must not go into a header.
    static SpeechError apiKeyInvalid();

    // Where the user gets a key; named by the missing-key description and log line.
    static QString consoleURL();

    Kind kind() const { return m_kind; }
    // The status of httpError, else 0.
    qint64 statusCode() const { return m_statusCode; }
    // The service's message of apiError, else empty.
    QString message() const { return m_message; }

private:
    SpeechError(Kind kind, const QString& description, qint64 statusCode = 0, const QString& message = {});

    Kind m_kind;
    qint64 m_statusCode;
    QString m_message;
};
