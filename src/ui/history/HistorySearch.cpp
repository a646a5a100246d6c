/*
 * Keeps the loaded records beside their folded texts, index for index, and filters by testing the
 * folded query against those copies.
 */
#include "ui/history/HistorySearch.h"

HistorySearch::HistorySearch(const QLocale& locale) : m_folding(locale)
{
}

void HistorySearch::setRecords(const QList<InputRecord>& records)
{
    m_records = records;
    // This list is rebuilt together with m_records, so both keep the same length and order, which
    // filtered relies on when it indexes both by i.
    m_folded.clear();
    m_folded.reserve(records.size());
    for (const InputRecord& record : records)
        m_folded.append({m_folding.fold(record.rawTranscription), m_folding.fold(record.processedText)});
}

QList<InputRecord> HistorySearch::filtered(const QString& searchText) const
{
    if (searchText.isEmpty())
        return m_records;
    const QString query = m_folding.fold(searchText);
    QList<InputRecord> kept;
    for (qsizetype i = 0; i < m_records.size(); ++i)
        if (m_folded[i].rawTranscription.contains(query) || m_folded[i].processedText.contains(query))
            kept.append(m_records[i]);
    return kept;
}
