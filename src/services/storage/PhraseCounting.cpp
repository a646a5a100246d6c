#include "services/storage/PhraseCounting.h"

#include "platform/Clock.h"
#include "services/storage/RowMapping.h"

#include <QHash>
#include <QList>
#include <QStringView>

#include <SQLiteCpp/Statement.h>
#include <algorithm>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

namespace {

// The whitespace-and-newline set: the Unicode space, line and paragraph separators, U+0009 to U+000D
// and U+0085.
bool separatesWords(QChar c)
{
    const char16_t code = c.unicode();
    if ((code >= 0x09 && code <= 0x0D) || code == 0x20 || code == 0x85)
        return true;
    if (code < 0xA0)
        return false;
    const QChar::Category category = c.category();
    return category == QChar::Separator_Space || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

// Counts user-perceived characters. Below U+0300 every code unit stands alone (white space, which
// could join a pair, never reaches here), so only other text needs the grapheme rules.
class GraphemeCounter {
public:
    qsizetype count(const QString& text)
    {
        bool simple = true;
        for (const QChar c : text)
            simple = simple && c.unicode() < 0x300;
        if (simple)
            return text.size();
        if (!m_iterator) {
            UErrorCode status = U_ZERO_ERROR;
            m_iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            if (U_FAILURE(status))
                return text.size();
        }
        m_text = icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
        m_iterator->setText(m_text);
        qsizetype clusters = 0;
        m_iterator->first();
        while (m_iterator->next() != icu::BreakIterator::DONE)
            ++clusters;
        return clusters;
    }

private:
    std::unique_ptr<icu::BreakIterator> m_iterator;
    icu::UnicodeString m_text;
};

} // namespace

namespace PhraseCounting {

QStringList extractPhrases(const QString& text)
{
    QList<QStringView> words;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || separatesWords(text.at(i))) {
            if (i > start)
                words.append(QStringView(text).mid(start, i - start));
            start = i + 1;
        }
    }

    QStringList phrases;
    GraphemeCounter graphemes;
    const qsizetype longest = std::min<qsizetype>(4, words.size());
    for (qsizetype length = 2; length <= longest; ++length) {
        for (qsizetype first = 0; first + length <= words.size(); ++first) {
            QString phrase = words[first].toString();
            for (qsizetype next = first + 1; next < first + length; ++next) {
                phrase += u' ';
                phrase += words[next];
            }
            // A phrase of at most four code units cannot have more than four characters.
            if (phrase.size() > 4 && graphemes.count(phrase) > 4)
                phrases.append(phrase.toLower());
        }
    }
    return phrases;
}

void countPhrases(SQLite::Database& db, const Clock& clock, const QString& text)
{
    // A phrase said n times counts n at once; new phrases are still added in the order first said.
    QStringList phrases;
    QHash<QString, qint64> occurrences;
    for (const QString& phrase : extractPhrases(text)) {
        if (occurrences[phrase]++ == 0)
            phrases.append(phrase);
    }
    if (phrases.isEmpty())
        return;
    SQLite::Statement upsert(db, R"(INSERT INTO "frequent_phrases" ("phrase", "count", "lastUsed") VALUES (?, ?, ?) )"
                                 R"(ON CONFLICT("phrase") DO UPDATE SET "count" = "count" + excluded."count", )"
                                 R"("lastUsed" = excluded."lastUsed")");
    RowMapping::bindValue(upsert, 3, clock.now());
    for (const QString& phrase : phrases) {
        RowMapping::bindValue(upsert, 1, phrase);
        RowMapping::bindValue(upsert, 2, occurrences.value(phrase));
        upsert.exec();
        upsert.reset();
    }
}

} // namespace PhraseCounting
