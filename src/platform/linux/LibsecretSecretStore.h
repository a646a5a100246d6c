#pragma once

#include "platform/SecretStore.h"

// Items of the freedesktop Secret Service (gnome-keyring, KeePassXC, KWallet) through libsecret's
// synchronous calls, identified by the attributes service and account, in the default collection.
class LibsecretSecretStore final : public SecretStore {
public:
    explicit LibsecretSecretStore(const QString& service);

    Lookup read(const QString& account) override;
    Outcome write(const QString& account, const QByteArray& data) override;
    Outcome remove(const QString& account) override;

private:
    QByteArray m_service;
};
