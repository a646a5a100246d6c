#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One finished dictation: what was heard, what was inserted, where, with which model and how long it took.
struct InputRecord {
    // Absent until the row exists; records read from the store carry it.
    std::optional<qint64> id;
    QDateTime timestamp;
    QString rawTranscription;
    QString processedText;
    // The scene's id as upper-case UUID text.
    QString sceneId;
    QString sceneName;
    QString appBundleId;
    QString modelUsed;
    qint64 processingTimeMs = 0;
    bool userCorrected = false;
    std::optional<QString> correctedText;

    friend bool operator==(const InputRecord&, const InputRecord&) = default;
};
