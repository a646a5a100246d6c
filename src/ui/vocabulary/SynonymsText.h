#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct VocabularySynonym;

// The synonyms field of the vocabulary sheets: a term's synonyms written as one line, separated by
// commas.
class SynonymsText {
public:
    // The field's text read as a list: split at every comma, pieces of no characters dropped, each
    // remaining piece trimmed of spaces and tabs (not of line breaks) at both ends. A piece of blanks
    // becomes an empty text in its place; repeats stay.
    static QStringList parse(const QString& text);
    // The stored synonyms as the field starts: their texts in order, joined with ", ".
    static QString join(const QList<VocabularySynonym>& synonyms);
};
