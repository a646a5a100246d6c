#pragma once

#include "platform/SecretStore.h"

#include <QMap>

// A secret store in memory. `items` is what it holds; setting `unavailable` makes every operation
// fail as an unreachable secret service would, and `failWrites` fails only writes and removals.
class FakeSecretStore final : public SecretStore {
public:
    Lookup read(const QString& account) override;
    Outcome write(const QString& account, const QByteArray& data) override;
    Outcome remove(const QString& account) override;

    QMap<QString, QByteArray> items;
    bool unavailable = false;
    bool failWrites = false;
    int writeCount = 0;

    static QString failureText() { return QStringLiteral("The secret service is not running"); }
};
