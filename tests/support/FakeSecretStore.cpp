#include "FakeSecretStore.h"

SecretStore::Lookup FakeSecretStore::read(const QString& account)
{
    if (unavailable)
        return Lookup::failed(failureText());
    const auto item = items.constFind(account);
    return item == items.cend() ? Lookup::notFound() : Lookup::found(*item);
}

SecretStore::Outcome FakeSecretStore::write(const QString& account, const QByteArray& data)
{
    ++writeCount;
    if (unavailable || failWrites)
        return Outcome::failure(failureText());
    items.insert(account, data);
    return Outcome::success();
}

SecretStore::Outcome FakeSecretStore::remove(const QString& account)
{
    ++writeCount;
    if (unavailable || failWrites)
        return Outcome::failure(failureText());
    items.remove(account);
    return Outcome::success();
}
