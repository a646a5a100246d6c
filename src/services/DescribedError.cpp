#include "services/DescribedError.h"

DescribedError::DescribedError(const QString& description) : m_description(description), m_utf8(description.toUtf8())
{
}
