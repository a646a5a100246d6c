#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The vocabulary as a JSON document that can be saved to a file and read back. Each record lists its
// JSON members in `fields` (see services/JsonFields.h), in the sorted order in which they are written.
struct VocabularyExport {
    struct VocabularyExportItem {
        QString term;
        // Left out of the document when absent.
        std::optional<QString> category;
        qint64 boost = 2;
        QStringList synonyms;

        static void fields(auto& self, auto&& visit)
        {
            visit("boost", self.boost);
            visit("category", self.category);
            visit("synonyms", self.synonyms);
            visit("term", self.term);
        }

        friend bool operator==(const VocabularyExportItem&, const VocabularyExportItem&) = default;
    };

    qint64 version = 1;
    QDateTime exportedAt;
    QList<VocabularyExportItem> vocabulary;

    static void fields(auto& self, auto&& visit)
    {
        visit("exportedAt", self.exportedAt);
        visit("version", self.version);
        visit("vocabulary", self.vocabulary);
    }

    friend bool operator==(const VocabularyExport&, const VocabularyExport&) = default;
};
