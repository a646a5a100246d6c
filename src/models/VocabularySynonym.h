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

    // The members under the names of their columns.
    static void fields(auto& self, auto&& visit)
    {
        visit("id", self.id);
        visit("vocabularyId", self.vocabularyId);
        visit("synonym", self.synonym);
        visit("addedAt", self.addedAt);
    }

    friend bool operator==(const VocabularySynonym&, const VocabularySynonym&) = default;
};
