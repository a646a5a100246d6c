#pragma once

#include "models/Snippet.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Clock;

// The text work of snippet expansion: finding a trigger as a whole word, ignoring case, and putting the
// expansion in its place with the date variables filled in.
class SnippetExpander {
public:
    // `localeId` is an ICU or POSIX locale name ("de_DE", "de_DE.UTF-8", "th_TH"); its calendar and
    // language are used for the date variables, in the clock's time zone.
    SnippetExpander(const Clock& clock, const QString& localeId);

    // Applies `snippets` in order, each to the text the earlier ones left: every whole-word,
    // case-insensitive occurrence of a trigger is replaced, left to right, by the snippet's expansion with
    // its variables filled in. The expansion is inserted literally: "$1" and "\" are ordinary
    // characters. `applied` is called once for each snippet that replaced something, in order.
    QString expand(const QString& text, const QList<Snippet>& snippets,
                   const std::function<void(const Snippet&)>& applied) const;

    // The locale of the user's date formats from the environment (LC_ALL, LC_TIME, LANG), else
    // "en_US_POSIX".
    static QString environmentLocaleId();

private:
    std::optional<QString> replaceWholeWords(const QString& text, const QString& trigger,
                                             const QString& expansion) const;
    // Fills in {{date}}, {{time}}, {{datetime}} and {{weekday}}, all from one reading of the clock.
    QString expandVariables(const QString& text) const;

    const Clock& m_clock;
    QByteArray m_localeId;
};
