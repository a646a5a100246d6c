#pragma once

#include <QHash>
#include <QString>

// A summary of the dictation history.
struct UsageStatistics {
    qint64 totalInputs = 0;
    // 0 when there is no dictation.
    double averageProcessingTimeMs = 0;
    // Dictations per scene name.
    QHash<QString, qint64> sceneUsage;
};
