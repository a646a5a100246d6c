#pragma once

#include "services/ServiceError.h"

enum class LLMErrorKind { httpError, apiError, apiKeyMissing, invalidResponse, apiKeyInvalid };

// The failures of the chat-completion client, each with the description the user sees.
class LLMError final : public ServiceError<LLMError, LLMErrorKind> {
public:
    using Kind = LLMErrorKind;

    static LLMError apiKeyMissing();
    // A key with a line break or another control character, which must not go into a header.
    static LLMError apiKeyInvalid();

private:
    friend ServiceError;
    using ServiceError::ServiceError;
};
