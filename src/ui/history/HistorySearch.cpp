#include "ui/history/HistorySearch.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

HistorySearch::HistorySearch(const QLocale& locale)
    : m_turkic(locale.language() == QLocale::Turkish || locale.language() == QLocale::Azerbaijani)
{
}

void HistorySearch::setRecords(const QList<InputRecord>& records)
{
    m_records = records;
    m_folded.clear();
    m_folded.reserve(records.size());
    for (const InputRecord& record : records)
        m_folded.append({fold(record.rawTranscription), fold(record.processedText)});
}

QList<InputRecord> HistorySearch::filtered(const QString& searchText) const
{
    if (searchText.isEmpty())
        return m_records;
    const QString query = fold(searchText);
    QList<InputRecord> kept;
    for (qsizetype i = 0; i < m_records.size(); ++i)
        if (m_folded[i].rawTranscription.contains(query) || m_folded[i].processedText.contains(query))
            kept.append(m_records[i]);
    return kept;
}

QString HistorySearch::fold(const QString& text) const
{
    // Decomposed first, so that a letter with a combining mark folds like its precomposed form.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    icu::UnicodeString folded(reinterpret_cast<const UChar*>(decomposed.utf16()), int32_t(decomposed.size()));
    folded.foldCase(m_turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
    return QString(reinterpret_cast<const QChar*>(folded.getBuffer()), folded.length())
        .normalized(QString::NormalizationForm_C);
}
