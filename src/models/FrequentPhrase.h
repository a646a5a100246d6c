#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A counted phrase of two to four dictated words, lower-cased.
struct FrequentPhrase {
    std::optional<qint64> id;
    QString phrase;
    qint64 count = 1;
    QDateTime lastUsed;

    // The members under the names of their columns.
    static void fields(auto& self, auto&& visit)
    {
        visit("id", self.id);
        visit("phrase", self.phrase);
        visit("count", self.count);
        visit("lastUsed", self.lastUsed);
    }

    friend bool operator==(const FrequentPhrase&, const FrequentPhrase&) = default;
};
