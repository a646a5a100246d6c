#pragma once

#include "models/InputRecord.h"

#include <QDateTime>
#include <QString>

// A dictation record for the history window's tests, as the pipeline would have stored it.
inline InputRecord historyRecord(const QString& raw, const QString& processed, const QDateTime& timestamp,
                                 const QString& sceneName = QStringLiteral("Email"),
                                 const QString& appBundleId = QStringLiteral("org.kde.kate"))
{
    return InputRecord{
        .timestamp = timestamp,
        .rawTranscription = raw,
        .processedText = processed,
        .sceneId = QStringLiteral("5C8A2B1E-0F3D-4E6A-9B7C-1D2E3F4A5B6C"),
        .sceneName = sceneName,
        .appBundleId = appBundleId,
        .modelUsed = QStringLiteral("openai/gpt-5.1"),
        .processingTimeMs = 842,
    };
}
