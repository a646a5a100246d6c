#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The vocabulary as a JSON document that can be saved to a file and read back.
struct VocabularyExport {
    struct VocabularyExportItem {
        QString term;
        // Left out of the document when absent.
        std::optional<QString> category;
        qint64 boost = 2;
        QStringList synonyms;

        friend bool operator==(const VocabularyExportItem&, const VocabularyExportItem&) = default;
    };

    qint64 version = 1;
    QDateTime exportedAt;
    QList<VocabularyExportItem> vocabulary;

    // UTF-8 JSON, pretty-printed with sorted keys, "exportedAt" in UTC with whole seconds, and every
    // solidus escaped.
    QByteArray encode() const;

    // Rejects the whole document (nlohmann::json::exception) when it is not JSON, or when a required
    // member is missing or of the wrong type anywhere, "exportedAt" included. Unknown members are ignored.
    static VocabularyExport decode(const QByteArray& bytes);

    friend bool operator==(const VocabularyExport&, const VocabularyExport&) = default;
};
