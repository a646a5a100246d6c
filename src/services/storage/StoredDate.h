#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

// The one form in which the store keeps dates: UTC text "yyyy-MM-dd HH:mm:ss.SSS". The form has a fixed
// width and one time zone, so comparing two such texts orders them as the instants they stand for.
namespace StoredDate {

QString format(const QDateTime& date);

// Reads the stored form, and the same without milliseconds; anything else gives nothing.
std::optional<QDateTime> parse(QStringView text);

} // namespace StoredDate
