#pragma once

#include "models/InputRecord.h"
#include "ui/SearchFolding.h"

#include <QList>
#include <QLocale>
#include <QString>

// The history window's search over the records it loaded: a record matches when its raw transcription
// or its processed text contains the search text, both folded by SearchFolding (letter case as the
// user's locale folds it, diacritics kept). The search text is used whole, neither trimmed nor split
// into words; an empty one keeps every record.
class HistorySearch {
public:
    explicit HistorySearch(const QLocale& locale);

    void setRecords(const QList<InputRecord>& records);
    const QList<InputRecord>& records() const { return m_records; }

    // The records that match, in their order.
    QList<InputRecord> filtered(const QString& searchText) const;

private:
    struct Folded {
        QString rawTranscription;
        QString processedText;
    };

    SearchFolding m_folding;
    QList<InputRecord> m_records;
    // The records' texts folded once, at load, rather than at every keystroke.
    QList<Folded> m_folded;
};
