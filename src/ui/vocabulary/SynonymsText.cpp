#include "ui/vocabulary/SynonymsText.h"

#include "models/VocabularySynonym.h"

#include <utility>

namespace {

// The space, the tab and the other Unicode space separators; line breaks stay.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedOfBlanks(QStringView piece)
{
    qsizetype begin = 0;
    qsizetype end = piece.size();
    while (begin < end && isBlank(piece[begin]))
        ++begin;
    while (end > begin && isBlank(piece[end - 1]))
        --end;
    return piece.sliced(begin, end - begin).toString();
}

} // namespace

QStringList SynonymsText::parse(const QString& text)
{
    QStringList synonyms;
    for (const QStringView piece : QStringView(text).split(u',', Qt::SkipEmptyParts))
        if (QString synonym = trimmedOfBlanks(piece); !synonym.isEmpty())
            synonyms.append(std::move(synonym));
    return synonyms;
}

QString SynonymsText::join(const QList<VocabularySynonym>& synonyms)
{
    QStringList texts;
    texts.reserve(synonyms.size());
    for (const VocabularySynonym& synonym : synonyms)
        texts.append(synonym.synonym);
    return texts.join(QStringLiteral(", "));
}
