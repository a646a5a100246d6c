#pragma once

#include "models/QtJson.h"
#include "services/PlatformError.h"
#include "services/WholeNumber.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

// Reading and writing the services' wire records. A required member must be present, not null and
// of its type; an optional one may also be missing or null; members a record does not name are
// ignored. Every violation throws nlohmann::json::exception, and decodeRecord() turns that into a
// PlatformError of the decoding domain. Writing leaves an absent optional out.
namespace JsonFields {

using nlohmann::json;

inline void read(const json& value, QString& out)
{
    out = value.get<QString>();
}

// A whole number that fits 64 signed bits; 3.0 is one, 3.5, true and "3" are not.
inline void read(const json& value, qint64& out)
{
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
            throw json::out_of_range::create(406, "number does not fit a signed 64-bit integer", &value);
        out = value.get<std::int64_t>();
        return;
    }
    if (value.is_number_float()) {
        if (const std::optional<qint64> whole = wholeNumber(value.get<double>())) {
            out = *whole;
            return;
        }
    }
    throw json::type_error::create(302, "type must be a whole number, but is " + std::string(value.type_name()),
                                   &value);
}

inline void read(const json& value, double& out)
{
    if (!value.is_number())
        throw json::type_error::create(302, "type must be number, but is " + std::string(value.type_name()), &value);
    out = value.get<double>();
}

// An ISO 8601 date and time in the internet form (RFC 3339): "2025-01-31T09:05:00Z", also with a
// fraction of a second or a numeric offset instead of Z.
inline void read(const json& value, QDateTime& out)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2})$)"));
    const QString text = value.get<QString>();
    out = form.match(text).hasMatch() ? QDateTime::fromString(text, Qt::ISODateWithMs).toUTC() : QDateTime();
    if (!out.isValid())
        throw json::type_error::create(302, "type must be an ISO 8601 date and time, but is " + value.dump(), &value);
}

template <typename Record> void read(const json& value, Record& out);

template <typename T> void read(const json& value, QList<T>& out)
{
    if (!value.is_array())
        throw json::type_error::create(302, "type must be array, but is " + std::string(value.type_name()), &value);
    out.clear();
    out.reserve(qsizetype(value.size()));
    for (const json& item : value)
        read(item, out.emplace_back());
}

template <typename T> void readRequired(const json& object, const char* key, T& out)
{
    read(object.at(key), out);
}

template <typename T> void readOptional(const json& object, const char* key, std::optional<T>& out)
{
    const auto member = object.find(key);
    if (member == object.end() || member->is_null()) {
        out.reset();
        return;
    }
    read(*member, out.emplace());
}

inline json value(const QString& text)
{
    return text;
}

inline json value(qint64 number)
{
    return number;
}

inline json value(double number)
{
    return number;
}

// In UTC with whole seconds: "2025-01-31T09:05:00Z".
inline json value(const QDateTime& date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

template <typename Record> json value(const Record& record);

template <typename T> json value(const QList<T>& list)
{
    json out = json::array();
    for (const T& item : list)
        out.push_back(value(item));
    return out;
}

template <typename T> void writeField(json& object, const char* key, const T& field)
{
    object[key] = value(field);
}

// An absent optional is left out.
template <typename T> void writeField(json& object, const char* key, const std::optional<T>& field)
{
    if (field)
        object[key] = value(*field);
}

template <typename T> void readMember(const json& object, const char* key, T& member)
{
    readRequired(object, key, member);
}

template <typename T> void readMember(const json& object, const char* key, std::optional<T>& member)
{
    readOptional(object, key, member);
}

// A record lists its members through a static `fields(self, visit)` that calls visit(key, member)
// for each of them; an optional member is one of type std::optional.
template <typename Record> void read(const json& value, Record& out)
{
    if (!value.is_object())
        throw json::type_error::create(302, "type must be object, but is " + std::string(value.type_name()), &value);
    Record::fields(out, [&value](const char* key, auto& member) { readMember(value, key, member); });
}

template <typename Record> json value(const Record& record)
{
    json out = json::object();
    Record::fields(record, [&out](const char* key, const auto& member) { writeField(out, key, member); });
    return out;
}

template <typename Record> Record parse(const QByteArray& bytes)
{
    Record record;
    read(json::parse(bytes.constData(), bytes.constData() + bytes.size()), record);
    return record;
}

// The whole body as one record; anything else (not JSON, not UTF-8, a field missing or of the wrong
// type) throws PlatformError naming the record.
template <typename Record> Record decodeRecord(const QByteArray& bytes, const char* recordName)
{
    try {
        return parse<Record>(bytes);
    } catch (const json::exception& error) {
        throw PlatformError(
            PlatformError::Domain::Decoding, error.id,
            QStringLiteral("Cannot decode %1: %2").arg(QLatin1StringView(recordName), QString::fromUtf8(error.what())));
    }
}

// The body as a record, or nothing when it is not one.
template <typename Record> std::optional<Record> tryDecodeRecord(const QByteArray& bytes)
{
    try {
        return parse<Record>(bytes);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

template <typename Record> QByteArray encodeRecord(const Record& record)
{
    return QByteArray::fromStdString(value(record).dump());
}

} // namespace JsonFields
