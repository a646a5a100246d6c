#pragma once

#include "models/InputRecord.h"

#include <QList>
#include <QLocale>
#include <QString>

// The history window's search over the records it loaded: a record matches when its raw transcription
// or its processed text contains the search text, ignoring letter case as the user's locale folds it
// (Turkish keeps its dotted and dotless i apart) but not diacritics. The search text is used whole,
// neither trimmed nor split into words; an empty one keeps every record.
class HistorySearch {
public:
    explicit HistorySearch(const QLocale& locale);

    void setRecords(const QList<InputRecord>& records);
    const QList<InputRecord>& records() const { return m_records; }

    // The records that match, in their order.
    QList<InputRecord> filtered(const QString& searchText) const;

    // A text as the search compares it: case-folded and composed.
    QString fold(const QString& text) const;

private:
    struct Folded {
        QString rawTranscription;
        QString processedText;
    };

    bool m_turkic;
    QList<InputRecord> m_records;
    // The records' texts folded once, at load, rather than at every keystroke.
    QList<Folded> m_folded;
};
