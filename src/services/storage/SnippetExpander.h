#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class Clock;

// The text work of snippet expansion: finding a trigger as a whole word, ignoring case, and putting the
// expansion in its place with the date variables filled in.
class SnippetExpander {
public:
    // `localeId` is an ICU or POSIX locale name ("de_DE", "de_DE.UTF-8", "th_TH"); its calendar and
    // language are used for the date variables, in the clock's time zone.
    SnippetExpander(const Clock& clock, const QString& localeId);

    // `text` with every whole-word, case-insensitive occurrence of `trigger` replaced, left to right, by
    // `expansion` with its variables filled in. The expansion is inserted literally: "$1" and "\" are
    // ordinary characters. Nothing when the trigger does not occur.
    std::optional<QString> apply(const QString& text, const QString& trigger, const QString& expansion) const;

    // Fills in {{date}}, {{time}}, {{datetime}} and {{weekday}}, all from one reading of the clock.
    QString expandVariables(const QString& text) const;

    // The locale of the user's date formats from the environment (LC_ALL, LC_TIME, LANG), else
    // "en_US_POSIX".
    static QString environmentLocaleId();

private:
    const Clock& m_clock;
    QByteArray m_localeId;
};
