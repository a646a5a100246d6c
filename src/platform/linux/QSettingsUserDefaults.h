#pragma once

#include "platform/UserDefaults.h"

#include <QSettings>

// User defaults in a QSettings file whose values keep their types: Sondrel/Sondrel.json in the XDG
// config folder. The file is a JSON object; texts, integers and booleans are plain JSON values and
// byte strings are wrapped objects, so data and text never read as one another.
class QSettingsUserDefaults final : public UserDefaults {
public:
    // The user's own file.
    QSettingsUserDefaults();
    // A file of the caller's choosing.
    explicit QSettingsUserDefaults(const QString& fileName);

    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void removeValue(const QString& key) override;

    QString fileName() const { return m_settings.fileName(); }

    static QSettings::Format format();

private:
    QSettings m_settings;
};
