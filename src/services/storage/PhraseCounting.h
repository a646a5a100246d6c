#pragma once

#include <QString>
#include <QStringList>

#include <SQLiteCpp/Database.h>

class Clock;

// The frequent phrases of dictated texts.
namespace PhraseCounting {

// The two- to four-word phrases of a text that are longer than four characters, lower-cased: all
// two-word phrases in text order, then the three-word, then the four-word ones. Repeats stay.
QStringList extractPhrases(const QString& text);

// Counts the phrases of `text` in the frequent phrases, inside the caller's transaction: a phrase said
// n times counts n at once, and each one counted is last used now.
void countPhrases(SQLite::Database& db, const Clock& clock, const QString& text);

} // namespace PhraseCounting
