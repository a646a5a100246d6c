#include "FakeUserDefaults.h"

void FakeUserDefaults::setValue(const QString& key, const QVariant& value)
{
    values.insert(key, value);
    ++writes;
}

void FakeUserDefaults::removeValue(const QString& key)
{
    values.remove(key);
    ++writes;
}
