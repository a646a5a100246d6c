#pragma once

#include "StandInEnd.h"
#include "platform/SecretStore.h"

#include <QMap>

#include <atomic>
#include <functional>
#include <mutex>

// A secret store in memory. `items` is what it holds; setting `unavailable` makes every operation
// fail as an unreachable secret service would, and `failWrites` fails only writes and removals.
// Its operations may run on any thread; the test changes its members while none runs.
class FakeSecretStore final : public SecretStore {
public:
    Lookup read(const QString& account) override;
    Outcome write(const QString& account, const QByteArray& data) override;
    Outcome remove(const QString& account) override;

    QMap<QString, QByteArray> items;
    bool unavailable = false;
    bool failWrites = false;
    int writeCount = 0;
    std::atomic<int> readCount = 0;
    // Runs in every read, on the reading thread, after the item was looked up and before the answer:
    // a test blocks in it to play a locked keyring waiting for the user.
    std::function<void()> onRead;
    // The same for writes and removals, before the change is made.
    std::function<void()> onWrite;

    static QString failureText() { return QStringLiteral("The secret service is not running"); }
    // What a refused write or removal tells the user.
    static QString refusalReason() { return QStringLiteral("No keyring is available to store the key"); }

private:
    std::mutex m_mutex;
    // Read and written by the key service's worker.
    StandInEnd m_end{"FakeSecretStore"};
};
