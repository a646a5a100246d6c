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

    // The members under the names of their columns.
    static void fields(auto& self, auto&& visit)
    {
        visit("id", self.id);
        visit("timestamp", self.timestamp);
        visit("rawTranscription", self.rawTranscription);
        visit("processedText", self.processedText);
        visit("sceneId", self.sceneId);
        visit("sceneName", self.sceneName);
        visit("appBundleId", self.appBundleId);
        visit("modelUsed", self.modelUsed);
        visit("processingTimeMs", self.processingTimeMs);
        visit("userCorrected", self.userCorrected);
        visit("correctedText", self.correctedText);
    }

    friend bool operator==(const InputRecord&, const InputRecord&) = default;
};
