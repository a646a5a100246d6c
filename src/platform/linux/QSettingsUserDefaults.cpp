/*
 * Keeps the user defaults in a JSON file through a QSettings format registered once per process:
 * writeJson turns the settings map into an indented JSON object with encodeValue, and readJson
 * reads such an object back with decodeValue, dropping members it cannot read. Each setter syncs
 * the file before it returns.
 */
#include "platform/linux/QSettingsUserDefaults.h"

#include "platform/Utf8.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Byte strings are stored as {"utf8": text} when they are valid UTF-8, which keeps the JSON
// documents the program stores readable in the file, and as {"base64": text} otherwise.
constexpr auto utf8Member = "utf8";
constexpr auto base64Member = "base64";

// Byte arrays get a wrapper object, so a text never reads back as bytes. Integers of any of the
// four types go through toLongLong into one JSON number.
QJsonValue encodeValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // Bytes that are not UTF-8, such as a lone 0xff, give no text here, so the base64 branch
        // stores them.
        if (const std::optional<QString> text = decodeUtf8(bytes))
            return QJsonObject{{utf8Member, *text}};
        return QJsonObject{{base64Member, QString::fromLatin1(bytes.toBase64())}};
    }
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QJsonValue(value.toLongLong());
    default:
        return QJsonValue::fromVariant(value);
    }
}

// Any object is read as a byte wrapper. An object with neither member gives an invalid QVariant,
// which readJson leaves out of the map.
QVariant decodeValue(const QJsonValue& value)
{
    if (value.isObject()) {
        const QJsonObject wrapper = value.toObject();
        // The utf8 member is checked first, so an object that has both members reads as its utf8
        // text.
        if (wrapper.contains(utf8Member))
            return wrapper.value(utf8Member).toString().toUtf8();
        if (wrapper.contains(base64Member))
            return QByteArray::fromBase64(wrapper.value(base64Member).toString().toLatin1());
        return {};
    }
    return value.toVariant();
}

// A parse error or a document that is not an object, such as a top-level array, fails the whole
// read, and no key is taken from it.
bool readJson(QIODevice& device, QSettings::SettingsMap& map)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(device.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QVariant value = decodeValue(it.value());
        if (value.isValid())
            map.insert(it.key(), value);
    }
    return true;
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), encodeValue(it.value()));
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
    // Writing fewer bytes than the text holds counts as a failed write.
    return device.write(text) == text.size();
}

} // namespace

QSettings::Format QSettingsUserDefaults::format()
{
    // The static is set only on the first call, so every object shares one registered format
    // however many are made.
    static const QSettings::Format registered = QSettings::registerFormat("json", readJson, writeJson);
    return registered;
}

QSettingsUserDefaults::QSettingsUserDefaults()
    : m_settings(format(), QSettings::UserScope, QStringLiteral("Sondrel"), QStringLiteral("Sondrel"))
{
}

QSettingsUserDefaults::QSettingsUserDefaults(const QString& fileName) : m_settings(fileName, format())
{
}

QVariant QSettingsUserDefaults::value(const QString& key) const
{
    return m_settings.value(key);
}

void QSettingsUserDefaults::setValue(const QString& key, const QVariant& value)
{
    m_settings.setValue(key, value);
    // Written at once: the program may be ended from its tray at any time.
    m_settings.sync();
}

void QSettingsUserDefaults::removeValue(const QString& key)
{
    m_settings.remove(key);
    m_settings.sync();
}
