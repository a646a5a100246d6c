#pragma once

#include <QString>

#include <optional>
#include <vector>

// What FFmpeg's own command-line tools read in an audio file: the checks of the files we write do
// not go through the code that wrote them.
struct AudioFileProbe {
    // Of the first audio stream; empty and 0 when the file has none.
    QString codec;
    int sampleRate = 0;
    int channels = 0;
    double duration = 0;
};

AudioFileProbe probeAudioFile(const QString& path);
// The file's samples decoded and mixed to one channel; nothing when the file cannot be decoded.
std::optional<std::vector<float>> decodeAudioFile(const QString& path);
