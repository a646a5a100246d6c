#pragma once

#include "platform/UserDefaults.h"

#include <QVariantMap>

// In-memory user defaults. `values` is what is stored; `writes` counts every write and removal.
class FakeUserDefaults final : public UserDefaults {
public:
    QVariant value(const QString& key) const override { return values.value(key); }
    void setValue(const QString& key, const QVariant& value) override;
    void removeValue(const QString& key) override;

    QVariantMap values;
    int writes = 0;
};
