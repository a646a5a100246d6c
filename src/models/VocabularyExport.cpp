/*
 * Turns the vocabulary export into indented JSON and reads it back, checking the type of each
 * member. encode writes the items with their keys in sorted order, cuts exportedAt down to whole
 * seconds in UTC, and escapes every solidus. decode parses the bytes and requires an RFC 3339
 * exportedAt, integer version and boost values, and a term and synonyms in every item. Any bad
 * input throws a nlohmann::json exception. The helpers in the anonymous namespace are used only by
 * decode.
 */
#include "models/VocabularyExport.h"

#include "models/QtJson.h"

#include <QTimeZone>

#include <cmath>
#include <limits>

namespace {

using nlohmann::json;

// Throws type_error for anything that is not an object; a key that is missing throws
// json::out_of_range from at().
const json& member(const json& object, const char* key)
{
    if (!object.is_object())
        throw json::type_error::create(302, "type must be object, but is " + std::string(object.type_name()), &object);
    return object.at(key);
}

// A JSON integer, or a number with no fractional part, that fits a signed 64-bit integer.
qint64 integer(const json& object, const char* key)
{
    const json& value = member(object, key);
    // Non-negative JSON integers are held as unsigned, so a value above the qint64 maximum, such
    // as 9223372036854775808, falls through to the throw.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return static_cast<qint64>(number);
    } else if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        // A float counts only when it is whole and in range: 3.0 gives 3, 2.5 throws, and NaN
        // fails the floor comparison. The bounds are -2^63 inclusive and 2^63 exclusive, the range
        // in which the cast is defined.
        const double number = value.get<double>();
        if (std::floor(number) == number && number >= -9223372036854775808.0 && number < 9223372036854775808.0)
            return static_cast<qint64>(number);
    }
    throw json::type_error::create(302, std::string(key) + " must be an integer, but is " + value.dump(), &value);
}

// Sets ok to false on a non-digit and otherwise leaves it alone, so several calls can share one
// flag. The caller keeps from + count inside the text.
int digits(const QString& text, qsizetype from, qsizetype count, bool& ok)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9') {
            ok = false;
            return 0;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// RFC 3339 date and time: yyyy-MM-ddTHH:mm:ss, optional fraction, then Z or a numeric offset.
std::optional<QDateTime> internetDateTime(const QString& text)
{
    // At least 20 characters means every index up to 19 can be read: 19 for the date and time,
    // plus one for the fraction point or the zone.
    if (text.size() < 20 || text.at(4) != u'-' || text.at(7) != u'-' || text.at(10) != u'T' || text.at(13) != u':' ||
        text.at(16) != u':')
        return std::nullopt;
    bool ok = true;
    const QDate date(digits(text, 0, 4, ok), digits(text, 5, 2, ok), digits(text, 8, 2, ok));
    int milliseconds = 0;
    qsizetype at = 19;
    if (text.at(at) == u'.') {
        const qsizetype start = ++at;
        // Only ASCII digits count, and any number of them is accepted. Only the first three are
        // kept, padded with zeros: ".5" gives 500 ms and ".123456" gives 123 ms, truncated rather
        // than rounded.
        while (at < text.size() && text.at(at).isDigit() && text.at(at) < u'\x80')
            ++at;
        if (at == start)
            return std::nullopt;
        const QString fraction = text.mid(start, std::min<qsizetype>(at - start, 3)) + QStringLiteral("00");
        milliseconds = digits(fraction, 0, 3, ok);
    }
    const QTime time(digits(text, 11, 2, ok), digits(text, 14, 2, ok), digits(text, 17, 2, ok), milliseconds);
    // An impossible date such as month 13 makes QDate invalid. A text that ends without a zone is
    // rejected by the last test.
    if (!ok || !date.isValid() || !time.isValid() || at >= text.size())
        return std::nullopt;
    int offsetSeconds = 0;
    const QString zone = text.mid(at);
    if (zone != u"Z") {
        if (zone.size() != 6 || (zone.at(0) != u'+' && zone.at(0) != u'-') || zone.at(3) != u':')
            return std::nullopt;
        const int hours = digits(zone, 1, 2, ok);
        const int minutes = digits(zone, 4, 2, ok);
        if (!ok || hours > 23 || minutes > 59)
            return std::nullopt;
        // "-05:30" gives -(5*3600 + 30*60) = -19800 seconds.
        offsetSeconds = (zone.at(0) == u'-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    }
    return QDateTime(date, time, QTimeZone(offsetSeconds)).toUTC();
}

} // namespace

QByteArray VocabularyExport::encode() const
{
    // nlohmann::json keeps object members in a std::map, which gives the sorted key order.
    json items = json::array();
    for (const VocabularyExportItem& item : vocabulary) {
        json object = json::object();
        object["boost"] = item.boost;
        if (item.category)
            object["category"] = *item.category;
        object["synonyms"] = item.synonyms;
        object["term"] = item.term;
        items.push_back(std::move(object));
    }
    json document = json::object();
    // Milliseconds are dropped so that the written time has whole seconds and, being UTC, ends in
    // Z.
    QDateTime seconds = exportedAt.toUTC();
    seconds.setTime(QTime(seconds.time().hour(), seconds.time().minute(), seconds.time().second()));
    document["exportedAt"] = seconds.toString(Qt::ISODate);
    document["version"] = version;
    document["vocabulary"] = std::move(items);

    // A solidus only ever occurs inside a JSON string, so escaping every one of them is safe.
    QByteArray bytes = QByteArray::fromStdString(document.dump(2));
    bytes.replace("/", "\\/");
    return bytes;
}

VocabularyExport VocabularyExport::decode(const QByteArray& bytes)
{
    // Malformed bytes throw json::parse_error.
    const json document = json::parse(bytes.constData(), bytes.constData() + bytes.size());

    VocabularyExport result;
    const json& exportedAt = member(document, "exportedAt");
    // A non-string value throws type_error from the QString serializer.
    const auto date = internetDateTime(exportedAt.get<QString>());
    if (!date)
        throw json::type_error::create(302, "exportedAt must be an ISO 8601 date and time, but is " + exportedAt.dump(),
                                       &exportedAt);
    result.exportedAt = *date;
    result.version = integer(document, "version");

    const json& items = member(document, "vocabulary");
    if (!items.is_array())
        throw json::type_error::create(302, "vocabulary must be an array, but is " + std::string(items.type_name()),
                                       &items);
    for (const json& item : items) {
        VocabularyExportItem entry;
        entry.term = member(item, "term").get<QString>();
        // A category that is missing or null both become absent; any other non-string value
        // throws.
        const auto category = item.find("category");
        if (category != item.end() && !category->is_null())
            entry.category = category->get<QString>();
        entry.boost = integer(item, "boost");
        // Throws unless the value is an array of strings.
        entry.synonyms = member(item, "synonyms").get<QStringList>();
        result.vocabulary.append(std::move(entry));
    }
    return result;
}
