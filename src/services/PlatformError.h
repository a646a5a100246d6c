#pragma once

#include "services/DescribedError.h"

// A failure beneath a service client that reaches the caller as the platform reported it: the
// network transfer (no connection, time-out, dropped connection), reading the audio file, or
// decoding a reply. `code` is the platform's own code in its domain (a QNetworkReply::NetworkError,
// a QFileDevice::FileError, a JSON library error id).
class PlatformError final : public DescribedError {
public:
    enum class Domain { Network, File, Decoding };

    PlatformError(Domain domain, int code, const QString& description);

    Domain domain() const { return m_domain; }
    int code() const { return m_code; }

private:
    Domain m_domain;
    int m_code;
};
