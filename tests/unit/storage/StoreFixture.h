#pragma once

#include "FakeClock.h"
#include "FakeSystemLog.h"
#include "QtPrinters.h"
#include "services/storage/HistoryDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sqlite3.h>

// A readable failure message for the keywords the store tests compare.
inline void PrintTo(const VocabularyKeyword& keyword, std::ostream* out)
{
    *out << '(' << keyword.term.toStdString() << ", " << keyword.boost << ')';
}

inline QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), QTimeZone::utc());
}

// A dictation record as the pipeline makes one.
inline InputRecord dictation(const QString& text, const QDateTime& timestamp = utc(2026, 3, 14, 12, 0),
                             const QString& sceneName = QStringLiteral("Raw"))
{
    return InputRecord{
        .timestamp = timestamp,
        .rawTranscription = text,
        .processedText = text,
        .sceneId = QStringLiteral("5C8A2B1E-0F3D-4E6A-9B7C-1D2E3F4A5B6C"),
        .sceneName = sceneName,
        .appBundleId = QStringLiteral("org.kde.kate"),
        .modelUsed = QStringLiteral("openai/gpt-5.1"),
        .processingTimeMs = 100,
    };
}

// The first member of every row of a table of cases: its name, which names the test and is printed for it.
struct NamedCase {
    const char* name;

    friend void PrintTo(const NamedCase& testCase, std::ostream* out) { *out << testCase.name; }
};

inline const auto caseName = [](const auto& info) {
    return std::string(info.param.name);
};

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
