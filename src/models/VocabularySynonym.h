#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Another spoken or written form of a vocabulary term; it takes its term's boost.
struct VocabularySynonym {
    std::optional<qint64> id;
    qint64 vocabularyId = 0;
    QString synonym;
    QDateTime addedAt = QDateTime::currentDateTimeUtc();

    friend bool operator==(const VocabularySynonym&, const VocabularySynonym&) = default;
};
