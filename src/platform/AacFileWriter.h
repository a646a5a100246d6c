#pragma once

#include "platform/AudioBuffer.h"

#include <QString>

// How a recording is encoded: AAC in an MPEG-4 audio file at the input's own rate and channels.
// `encoderQuality` runs from 0 to 127; 96 is high quality.
struct AacFileSettings {
    double sampleRate = 0;
    int channelCount = 0;
    int encoderQuality = 96;
};

// Writes one AAC file at a time. open() and close() run on one thread; append() may run on another
// (the capture thread) between them.
class AacFileWriter {
public:
    virtual ~AacFileWriter() = default;

    // Creates the file at `path`, first closing a file that is still open. Throws AudioError.
    virtual void open(const QString& path, const AacFileSettings& settings) = 0;
    // Encodes the buffer's samples into the file. Throws AudioError.
    virtual void append(const AudioBuffer& buffer) = 0;
    // Encodes what is still buffered and completes the file, so that it is playable when this
    // returns, also when no sample was appended. Does nothing when no file is open.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};
