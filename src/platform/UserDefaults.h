#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// The program's small persistent key-value store. A value keeps the type it was written with, so a
// reader that asks for data finds nothing where a text was stored.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // An invalid QVariant when the key holds nothing.
    virtual QVariant value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void removeValue(const QString& key) = 0;

    std::optional<QByteArray> data(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    std::optional<bool> boolean(const QString& key) const;
    std::optional<QString> string(const QString& key) const;

    void setData(const QString& key, const QByteArray& data) { setValue(key, QVariant(data)); }
    void setInteger(const QString& key, qint64 number) { setValue(key, QVariant(number)); }
    void setBool(const QString& key, bool flag) { setValue(key, QVariant(flag)); }
    void setString(const QString& key, const QString& text) { setValue(key, QVariant(text)); }
};
