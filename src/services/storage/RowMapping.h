#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the store's records map to rows: each member of a record is the column of its name, in the
// stored form of its type. Records describe their members with a static `fields(self, visit)`.
namespace RowMapping {

// Binds a value in the stored form of its type.
void bindValue(SQLite::Statement& query, int index, qint64 value);
void bindValue(SQLite::Statement& query, int index, bool value);
void bindValue(SQLite::Statement& query, int index, const QString& value);
void bindValue(SQLite::Statement& query, int index, const QDateTime& value);

// An absent value is NULL.
template <typename T> void bindValue(SQLite::Statement& query, int index, const std::optional<T>& value)
{
    if (value)
        bindValue(query, index, *value);
    else
        query.bind(index);
}

// A name as an SQL identifier.
std::string quoted(const char* name);

// Reads the columns of a query's current row by name and fails with a decoding error where a value
// does not fit.
class Row {
public:
    Row(SQLite::Statement& query, const char* table) : m_query(query), m_table(table) {}

    std::optional<qint64> optionalInteger(const char* column) const;
    qint64 integer(const char* column) const;
    std::optional<QString> optionalText(const char* column) const;
    QString text(const char* column) const;
    QDateTime date(const char* column) const;

    void read(const char* column, std::optional<qint64>& out) const { out = optionalInteger(column); }
    void read(const char* column, qint64& out) const { out = integer(column); }
    void read(const char* column, bool& out) const { out = integer(column) != 0; }
    void read(const char* column, std::optional<QString>& out) const { out = optionalText(column); }
    void read(const char* column, QString& out) const { out = text(column); }
    void read(const char* column, QDateTime& out) const { out = date(column); }

private:
    // Names are matched as SQLite matches them, without regard to ASCII case: a table made by an older
    // version may spell a column differently.
    SQLite::Column get(const char* column) const;
    [[noreturn]] void fail(const char* column, const char* reason) const;

    SQLite::Statement& m_query;
    const char* m_table;
    // The names of the query's columns, the same for every row.
    mutable std::vector<std::string> m_names;
};

// A record read column by column, each member from the column of its name.
template <typename Record> Record decode(const Row& row)
{
    Record record;
    Record::fields(record, [&row](const char* column, auto& member) { row.read(column, member); });
    return record;
}

template <typename Record> QList<Record> fetchAll(SQLite::Statement& query, const char* table)
{
    const Row row(query, table);
    QList<Record> records;
    while (query.executeStep())
        records.append(decode<Record>(row));
    return records;
}

// Fails with the not-found error that names the table and the id.
[[noreturn]] void notFound(const char* table, const std::optional<qint64>& id);

// Inserts every member of a record into the column of its name (an absent id lets SQLite choose one)
// and returns the new row's id.
template <typename Record> qint64 insertRecord(SQLite::Database& db, const char* table, const Record& record)
{
    std::string columns;
    std::string parameters;
    Record::fields(record, [&](const char* column, const auto&) {
        columns += (columns.empty() ? "" : ", ") + quoted(column);
        parameters += parameters.empty() ? "?" : ", ?";
    });
    SQLite::Statement insert(db, "INSERT INTO " + quoted(table) + " (" + columns + ") VALUES (" + parameters + ")");
    int index = 0;
    Record::fields(record, [&](const char*, const auto& member) { bindValue(insert, ++index, member); });
    insert.exec();
    return db.getLastInsertRowid();
}

// Rewrites every other column of the row that has the record's id, inside the caller's transaction;
// a record without a row fails.
template <typename Record> void rewriteRecord(SQLite::Database& db, const char* table, const Record& record)
{
    if (!record.id)
        notFound(table, record.id);
    const auto others = [](const char* column) {
        return std::string_view(column) != "id";
    };
    std::string assignments;
    Record::fields(record, [&](const char* column, const auto&) {
        if (others(column))
            assignments += (assignments.empty() ? "" : ", ") + quoted(column) + " = ?";
    });
    SQLite::Statement update(db, "UPDATE " + quoted(table) + " SET " + assignments + " WHERE \"id\" = ?");
    int index = 0;
    Record::fields(record, [&](const char* column, const auto& member) {
        if (others(column))
            bindValue(update, ++index, member);
    });
    bindValue(update, ++index, *record.id);
    if (update.exec() == 0)
        notFound(table, record.id);
}

} // namespace RowMapping
