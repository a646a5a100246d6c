/*
 * Binds record values to statements in their stored forms and reads them back from query rows by
 * column name, turning every value that does not fit into a RecordError of kind Decoding and every
 * missing row into one of kind NotFound. Booleans and dates are written through the integer and
 * text binders, and Row::date reads dates back through the text reader.
 */
#include "services/storage/RowMapping.h"

#include "services/WholeNumber.h"
#include "services/storage/RecordError.h"
#include "services/storage/StoredDate.h"

#include <sqlite3.h>

namespace RowMapping {

void bindValue(SQLite::Statement& query, int index, qint64 value)
{
    query.bind(index, static_cast<int64_t>(value));
}

void bindValue(SQLite::Statement& query, int index, bool value)
{
    // Booleans are stored as the integers 1 and 0; Row::read for bool takes any nonzero integer as
    // true.
    bindValue(query, index, qint64(value ? 1 : 0));
}

void bindValue(SQLite::Statement& query, int index, const QString& value)
{
    query.bind(index, value.toStdString());
}

void bindValue(SQLite::Statement& query, int index, const QDateTime& value)
{
    // A date is stored as the text StoredDate::format makes, which Row::date turns back into a
    // date with StoredDate::parse.
    bindValue(query, index, StoredDate::format(value));
}

std::string quoted(const char* name)
{
    return std::string("\"") + name + '"';
}

std::optional<qint64> Row::optionalInteger(const char* column) const
{
    const SQLite::Column value = get(column);
    switch (value.getType()) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return value.getInt64();
    // A REAL value counts as an integer only when wholeNumber yields one for it; otherwise, as for
    // text or blobs, reading fails with "not an integer".
    case SQLITE_FLOAT:
        if (const std::optional<qint64> whole = wholeNumber(value.getDouble()))
            return whole;
        break;
    default:
        break;
    }
    fail(column, "not an integer");
}

qint64 Row::integer(const char* column) const
{
    const std::optional<qint64> value = optionalInteger(column);
    // The required readers turn NULL into a decoding failure rather than a default value.
    if (!value)
        fail(column, "NULL");
    return *value;
}

std::optional<QString> Row::optionalText(const char* column) const
{
    const SQLite::Column value = get(column);
    if (value.isNull())
        return std::nullopt;
    // Blobs are accepted as text too, and their bytes are decoded as UTF-8.
    if (!value.isText() && !value.isBlob())
        fail(column, "not text");
    // The bytes are only known once the value has been read.
    const auto* bytes = static_cast<const char*>(value.getBlob());
    return QString::fromUtf8(bytes, value.getBytes());
}

QString Row::text(const char* column) const
{
    std::optional<QString> value = optionalText(column);
    if (!value)
        fail(column, "NULL");
    return std::move(*value);
}

QDateTime Row::date(const char* column) const
{
    const QString stored = text(column);
    const std::optional<QDateTime> value = StoredDate::parse(stored);
    if (!value)
        fail(column, "not a date");
    return *value;
}

SQLite::Column Row::get(const char* column) const
{
    // The names are read on the first lookup only; fetchAll keeps one Row for every step of its
    // query, so later rows reuse them.
    if (m_names.empty()) {
        for (int index = 0; index < m_query.getColumnCount(); ++index)
            m_names.emplace_back(m_query.getColumnName(index));
    }
    for (size_t index = 0; index < m_names.size(); ++index) {
        // The first column whose name matches wins when a query has two columns of the same name.
        if (sqlite3_stricmp(m_names[index].c_str(), column) == 0)
            return m_query.getColumn(static_cast<int>(index));
    }
    fail(column, "no such column");
}

void Row::fail(const char* column, const char* reason) const
{
    throw RecordError(RecordError::Kind::Decoding,
                      std::string("Cannot decode column ") + column + " of table " + m_table + ": " + reason);
}

[[noreturn]] void notFound(const char* table, const std::optional<qint64>& id)
{
    // A record without an id is reported with "(none)" in place of the number.
    throw RecordError(RecordError::Kind::NotFound, std::string("No row of table ") + table + " has the id " +
                                                       (id ? std::to_string(*id) : std::string("(none)")));
}

} // namespace RowMapping
