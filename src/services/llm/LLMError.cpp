#include "services/llm/LLMError.h"

LLMError LLMError::apiKeyMissing()
{
    return LLMError(Kind::apiKeyMissing,
                    QStringLiteral("OpenRouter API key is missing. Please configure it in Settings."));
}

LLMError LLMError::apiKeyInvalid()
{
    return LLMError(Kind::apiKeyInvalid,
                    QStringLiteral("OpenRouter API key contains a line break or another control character. "
                                   "Enter it again in Settings."));
}
