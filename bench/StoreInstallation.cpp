/*
 * Builds a throwaway history store at the size of a long-used installation and shares one copy
 * with every benchmark in the process. Corpus supplies seeded text and numbers, so every run fills
 * the same rows. The constructor creates the store object, fills its file through a separate
 * SQLite connection in one transaction, and only then opens the manager. Benchmarks reach the
 * store, manager, corpus and folder through shared().
 */
#include "StoreInstallation.h"

#include "BenchmarkApplication.h"
#include "BlockingRun.h"
#include "services/storage/StoredDate.h"

#include <QDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace {

// A hundred entries, with "the" listed twice so it has two slots; a draw picks its word by
// position in this array.
const char* const words[] = {
    "the",      "meeting",  "project",  "please",  "send",      "report",   "tomorrow", "about",    "update",
    "team",     "review",   "thanks",   "could",   "you",       "check",    "the",      "latest",   "version",
    "of",       "design",   "document", "and",     "let",       "me",       "know",     "if",       "anything",
    "needs",    "changes",  "before",   "we",      "ship",      "release",  "customer", "feedback", "was",
    "positive", "schedule", "call",     "with",    "marketing", "next",     "week",     "budget",   "numbers",
    "look",     "good",     "but",      "need",    "approval",  "from",     "finance",  "i",        "think",
    "should",   "move",     "deadline", "friday",  "draft",     "email",    "notes",    "summary",  "action",
    "items",    "follow",   "up",       "on",      "issue",     "bug",      "fix",      "deploy",   "server",
    "database", "backup",   "tests",    "passed",  "failed",    "again",    "today",    "morning",  "afternoon",
    "evening",  "quick",    "question", "answer",  "idea",      "proposal", "contract", "sign",     "invoice",
    "payment",  "received", "shipping", "address", "phone",     "number",   "calendar", "invite",   "agenda",
    "minutes",
};

} // namespace

// Common words far more often than rare ones, as in speech.
QString Corpus::words(int count)
{
    // With p = 0.06 a draw is 0 six times in a hundred and the mean is about 15.7, so the first
    // entries dominate; draws of 100 or more are still possible.
    std::geometric_distribution<int> pick(0.06);
    QString text;
    for (int i = 0; i < count; ++i) {
        // A sentence break comes before every eleventh word: for a count of 12 the text reads "w0
        // … w10. w11", with no final period and no capital letters.
        if (i > 0)
            text += (i % 11 == 0) ? QStringLiteral(". ") : QStringLiteral(" ");
        // The remainder keeps long draws in range: a draw of 137 picks entry 37.
        text += QString::fromLatin1(::words[pick(m_random) % std::size(::words)]);
    }
    return text;
}

// Built on the first call and kept until the program exits, together with its temporary folder and
// file.
Installation& Installation::shared()
{
    static Installation installation;
    return installation;
}

Installation::Installation()
{
    // fill() opens the file without SQLite's create flag, so the file must already exist by then;
    // only the store object is built before it.
    m_store = std::make_unique<HistoryDatabase>(folder(), m_clock, m_log, "en_US");
    fill();
    m_manager = std::make_unique<HistoryManager>(m_clock, m_log, folder(), "en_US");
    // Open before the benchmarks start: opening writes the schema, and a write that waits for the lock
    // while the write benchmarks commit back to back through the other connection rarely finds it free
    // within the busy timeout. The open then fails, and so does every call on the store after it.
    ensureApplication();
    try {
        // Blocks until the open task ends; any failure aborts the whole benchmark run instead of
        // leaving later benchmarks to fail one by one.
        runTask(m_manager->opened());
    } catch (const std::exception& error) {
        qFatal("The store installation did not open: %s", error.what());
    }
}

void Installation::fill()
{
    // The same path as folder() with the file name added, so this connection and the store objects
    // see one file.
    SQLite::Database db(QDir(m_dir.filePath("Sondrel")).filePath("sondrel.sqlite").toStdString(),
                        SQLite::OPEN_READWRITE);
    // All the inserts share one transaction; if anything throws before the commit, the transaction
    // is rolled back when it goes out of scope.
    SQLite::Transaction write(db);
    // Starts 400 days back and moves 60 to 600 seconds per dictation; 100,000 steps of about 330
    // seconds average 33 million seconds, roughly 382 days, so the latest rows land near the
    // present.
    QDateTime when = QDateTime::currentDateTimeUtc().addDays(-400);
    SQLite::Statement record(db, "INSERT INTO input_records (timestamp, rawTranscription, processedText, "
                                 "sceneId, sceneName, appBundleId, modelUsed, processingTimeMs, userCorrected) "
                                 "VALUES (?, ?, ?, ?, ?, 'org.kde.kate', 'openai/gpt-5.1', ?, 0)");
    SQLite::Statement phrase(db, "INSERT INTO frequent_phrases (phrase, count, lastUsed) VALUES (?, 1, ?) "
                                 "ON CONFLICT(phrase) DO UPDATE SET count = count + 1, lastUsed = excluded.lastUsed");
    const char* scenes[] = {"Raw", "Email", "Notes", "Daily Chat"};
    for (int i = 0; i < 100000; ++i) {
        when = when.addSecs(m_corpus.between(60, 600));
        const QString text = m_corpus.words(m_corpus.between(8, 60));
        const std::string date = StoredDate::format(when).toStdString();
        record.bind(1, date);
        // The raw column gets the lower-cased text and the processed column the text as generated.
        record.bind(2, text.toLower().toStdString());
        record.bind(3, text.toStdString());
        // Scene id and name use the same i % 4, so they stay paired: SCENE-1 always goes with
        // "Email".
        record.bind(4, QStringLiteral("SCENE-%1").arg(i % 4).toStdString());
        record.bind(5, scenes[i % 4]);
        record.bind(6, m_corpus.between(400, 3000));
        record.exec();
        // Resetting lets the prepared statement run again with the next row's values.
        record.reset();
        // Every tenth dictation's phrases: enough rows for realistic lookups, quick enough to build.
        if (i % 10 == 0) {
            // 10,000 of the dictations count phrases; a phrase already present only gains one to
            // its count and takes the newer date.
            for (const QString& counted : HistoryDatabase::extractPhrases(text)) {
                phrase.bind(1, counted.toStdString());
                phrase.bind(2, date);
                phrase.exec();
                phrase.reset();
            }
        }
    }

    const std::string now = StoredDate::format(QDateTime::currentDateTimeUtc()).toStdString();
    SQLite::Statement term(db, "INSERT INTO custom_vocabulary (term, category, boost, addedAt) VALUES (?, ?, ?, ?)");
    SQLite::Statement synonym(db, "INSERT INTO vocabulary_synonyms (vocabularyId, synonym, addedAt) VALUES (?, ?, ?)");
    for (int i = 0; i < 1000; ++i) {
        // Zero-padded to four digits, Term0000 to Term0999; one in three, 334 in all, are
        // "person", and boosts cycle from 1 to 5.
        term.bind(1, QStringLiteral("Term%1").arg(i, 4, 10, QLatin1Char('0')).toStdString());
        term.bind(2, i % 3 == 0 ? "person" : "tech");
        term.bind(3, 1 + i % 5);
        term.bind(4, now);
        term.exec();
        term.reset();
        // Read straight after the term's insert and before any synonym insert, so the three
        // synonyms point at that term's row.
        const int64_t id = db.getLastInsertRowid();
        for (int s = 0; s < 3; ++s) {
            synonym.bind(1, id);
            synonym.bind(2, QStringLiteral("term %1 form %2").arg(i).arg(s).toStdString());
            synonym.bind(3, now);
            synonym.exec();
            synonym.reset();
        }
    }

    SQLite::Statement snippet(db, "INSERT INTO snippets (trigger, expansion, category, sceneId, useCount, "
                                  "createdAt, updatedAt) VALUES (?, ?, NULL, ?, ?, ?, ?)");
    for (int i = 0; i < 500; ++i) {
        // The first three triggers are fixed words; the rest run "shortcut 3" to "shortcut 499".
        const QString trigger = i == 0   ? QStringLiteral("sig")
                                : i == 1 ? QStringLiteral("brb")
                                : i == 2 ? QStringLiteral("my address")
                                         : QStringLiteral("shortcut %1").arg(i);
        snippet.bind(1, trigger.toStdString());
        snippet.bind(2, i % 10 == 0 ? "Sent on {{date}} at {{time}}, {{weekday}}"
                                    : "A longer piece of text that the trigger stands for, with details.");
        // Every fifth snippet, 100 in all, belongs to SCENE-1; bind with no value stores NULL,
        // leaving the others without a scene.
        if (i % 5 == 0)
            snippet.bind(3, "SCENE-1");
        else
            snippet.bind(3);
        snippet.bind(4, i % 50);
        snippet.bind(5, now);
        snippet.bind(6, now);
        snippet.exec();
        snippet.reset();
    }
    // Nothing reaches the file until this commit.
    write.commit();
}
