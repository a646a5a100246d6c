#pragma once

#include "services/DescribedError.h"

#include <QHashFunctions>

// Why a recording could not be made. Two errors are equal when their codes are.
class RecordingError final : public DescribedError {
public:
    enum class Code { permissionDenied, invalidFormat, engineStartFailed };

    explicit RecordingError(Code code);

    Code code() const { return m_code; }

    friend bool operator==(const RecordingError& a, const RecordingError& b) { return a.m_code == b.m_code; }
    friend size_t qHash(const RecordingError& error, size_t seed = 0) noexcept
    {
        return ::qHash(static_cast<int>(error.m_code), seed);
    }

private:
    Code m_code;
};
