#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// Lets nlohmann::json read and write QString as a JSON string. Reading anything but a string throws
// nlohmann::json::type_error, so a record decoded field by field rejects a member of the wrong type.
namespace nlohmann {
template <> struct adl_serializer<QString> {
    static void to_json(json& j, const QString& value) { j = value.toStdString(); }
    static void to_json(ordered_json& j, const QString& value) { j = value.toStdString(); }
    static void from_json(const json& j, QString& value) { value = QString::fromStdString(j.get<std::string>()); }
    static void from_json(const ordered_json& j, QString& value)
    {
        value = QString::fromStdString(j.get<std::string>());
    }
};

template <> struct adl_serializer<QStringList> {
    static void to_json(json& j, const QStringList& list)
    {
        j = json::array();
        for (const QString& item : list)
            j.push_back(item);
    }
    static void to_json(ordered_json& j, const QStringList& list)
    {
        j = ordered_json::array();
        for (const QString& item : list)
            j.push_back(item);
    }
    static void from_json(const json& j, QStringList& list)
    {
        if (!j.is_array())
            throw json::type_error::create(302, "type must be array, but is " + std::string(j.type_name()), &j);
        list.clear();
        for (const json& item : j)
            list.append(item.get<QString>());
    }
};
} // namespace nlohmann
