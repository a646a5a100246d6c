#pragma once

#include "services/ServiceError.h"

enum class SpeechErrorKind { httpError, apiError, apiKeyMissing, audioFileNotFound, invalidResponse, apiKeyInvalid };

// The failures of the speech-to-text client, each with the description the user sees.
class SpeechError final : public ServiceError<SpeechError, SpeechErrorKind> {
public:
    using Kind = SpeechErrorKind;

    static SpeechError apiKeyMissing();
    // Declared for completeness: an unreadable recording ends the call with the platform's file error.
    static SpeechError audioFileNotFound();
    // A key with a line break or another control character, which must not go into a header.
    static SpeechError apiKeyInvalid();

    // Where the user gets a key; named by the missing-key description and log line.
    static QString consoleURL();

private:
    friend ServiceError;
    using ServiceError::ServiceError;
};
