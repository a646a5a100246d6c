/*
 * Builds the speech errors whose descriptions are fixed, each pairing a Kind with the text the
 * user sees. The missing-key text ends with consoleURL(), the same address the transcription's log
 * line names.
 */
#include "services/speech/SpeechError.h"

SpeechError SpeechError::apiKeyMissing()
{
    return SpeechError(Kind::apiKeyMissing, QStringLiteral("Deepgram API key is missing. Get one at ") + consoleURL());
}

SpeechError SpeechError::audioFileNotFound()
{
    return SpeechError(Kind::audioFileNotFound, QStringLiteral("Audio file not found"));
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
