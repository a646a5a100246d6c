#include "FakeSecretStore.h"

SecretStore::Lookup FakeSecretStore::read(const QString& account)
{
    ++readCount;
    Lookup lookup;
    {
        const std::lock_guard lock(m_mutex);
        const auto item = items.constFind(account);
        lookup = unavailable            ? Lookup::failed(failureText())
                 : item == items.cend() ? Lookup::notFound()
                                        : Lookup::found(*item);
    }
    if (onRead)
        onRead();
    return lookup;
}

SecretStore::Outcome FakeSecretStore::write(const QString& account, const QByteArray& data)
{
    if (onWrite)
        onWrite();
    const std::lock_guard lock(m_mutex);
    ++writeCount;
    if (unavailable || failWrites)
        return Outcome::failure(failureText(), refusalReason());
    items.insert(account, data);
    return Outcome::success();
}

SecretStore::Outcome FakeSecretStore::remove(const QString& account)
{
    if (onWrite)
        onWrite();
    const std::lock_guard lock(m_mutex);
    ++writeCount;
    if (unavailable || failWrites)
        return Outcome::failure(failureText(), refusalReason());
    items.remove(account);
    return Outcome::success();
}
