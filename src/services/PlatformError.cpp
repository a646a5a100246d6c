#include "services/PlatformError.h"

PlatformError::PlatformError(Domain domain, int code, const QString& description)
    : DescribedError(description), m_domain(domain), m_code(code)
{
}
