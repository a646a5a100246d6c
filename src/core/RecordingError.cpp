#include "core/RecordingError.h"

QString RecordingError::localizedDescription() const
{
    return QString::fromUtf8(what());
}

const char* RecordingError::what() const noexcept
{
    switch (m_code) {
    case Code::permissionDenied:
        return "Microphone permission denied";
    case Code::invalidFormat:
        return "Invalid audio format";
    case Code::engineStartFailed:
        return "Failed to start audio engine";
    }
    return "Unknown recording error";
}
