#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct VocabularySynonym;

// The synonyms field of the vocabulary sheets: a term's synonyms written as one line, separated by
// commas.
class SynonymsText {
public:
    // The field's text read as a list: split at every comma, each piece trimmed of spaces and tabs (not
    // of line breaks) at both ends, and pieces left without a character dropped, so that no empty
    // synonym is ever stored; repeats stay.
    static QStringList parse(const QString& text);
    // The stored synonyms as the field starts: their texts in order, joined with ", ".
    static QString join(const QList<VocabularySynonym>& synonyms);
};
