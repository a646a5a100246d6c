/*
 * Gives each recording error code its fixed message for the DescribedError base, and keeps the
 * code, which equality and hashing use.
 */
#include "core/RecordingError.h"

namespace {

QString describe(RecordingError::Code code)
{
    switch (code) {
    case RecordingError::Code::permissionDenied:
        return QStringLiteral("Microphone permission denied");
    case RecordingError::Code::invalidFormat:
        return QStringLiteral("Invalid audio format");
    case RecordingError::Code::engineStartFailed:
        return QStringLiteral("Failed to start audio engine");
    }
    // Reached only for a value outside the three named codes, such as one cast from an integer.
    return QStringLiteral("Unknown recording error");
}

} // namespace

RecordingError::RecordingError(Code code) : DescribedError(describe(code)), m_code(code)
{
}
