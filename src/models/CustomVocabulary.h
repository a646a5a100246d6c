#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A word or phrase that speech recognition is to favour, with its weight.
struct CustomVocabulary {
    std::optional<qint64> id;
    // Unique in the store, compared exactly.
    QString term;
    std::optional<QString> category;
    // Any value is stored as given; the speech request clamps it.
    qint64 boost = 2;
    QDateTime addedAt = QDateTime::currentDateTimeUtc();

    // The members under the names of their columns.
    static void fields(auto& self, auto&& visit)
    {
        visit("id", self.id);
        visit("term", self.term);
        visit("category", self.category);
        visit("boost", self.boost);
        visit("addedAt", self.addedAt);
    }

    friend bool operator==(const CustomVocabulary&, const CustomVocabulary&) = default;
};
