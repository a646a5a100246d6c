#pragma once

#include "FakeClock.h"
#include "FakeSystemLog.h"
#include "services/storage/HistoryDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable failure messages for the values the store tests compare.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const VocabularyKeyword& keyword, std::ostream* out)
{
    *out << '(' << keyword.term.toStdString() << ", " << keyword.boost << ')';
}

inline QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), QTimeZone::utc());
}

// A store in a folder of its own, a clock the test sets, and a second, plain connection for looking at
// the file the way another program would.
class StoreFixture : public ::testing::Test {
protected:
    QString folder() const { return m_dir.filePath(QStringLiteral("Sondrel")); }
    std::string databasePath() const
    {
        return QDir(folder()).filePath(QString::fromLatin1(HistoryDatabase::fileName)).toStdString();
    }

    HistoryDatabase& store()
    {
        if (!m_store)
            m_store = std::make_unique<HistoryDatabase>(folder(), clock, log, QStringLiteral("en_US"));
        return *m_store;
    }

    SQLite::Database rawConnection()
    {
        store();
        return SQLite::Database(databasePath(), SQLite::OPEN_READWRITE);
    }

    // Runs SQL on the file through the plain connection.
    void exec(const std::string& sql) { rawConnection().exec(sql); }

    qint64 count(const std::string& table)
    {
        SQLite::Database db = rawConnection();
        return db.execAndGet("SELECT COUNT(*) FROM " + table).getInt64();
    }

    QTemporaryDir m_dir;
    FakeClock clock{utc(2026, 3, 14, 12, 0)};
    FakeSystemLog log;
    std::unique_ptr<HistoryDatabase> m_store;
};
