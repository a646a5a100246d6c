#pragma once

#include "platform/AudioBuffer.h"

#include <functional>

// The format in which the input delivers its samples. A sample rate of 0 means there is no usable input.
struct AudioFormat {
    double sampleRate = 0;
    int channelCount = 0;

    friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

// The microphone: the input the user chose as default. Buffers arrive on a capture thread of the
// backend, one call at a time, between start() and the return of stop(). format() and start() may
// wait for the platform (an audio server) up to the backend's time-outs: call them off the main thread.
class AudioInput {
public:
    using Tap = std::function<void(const AudioBuffer& buffer)>;

    virtual ~AudioInput() = default;

    // The input's own format, read anew on every call.
    virtual AudioFormat format() = 0;
    // Starts a new capture in `format`, in buffers of `framesPerBuffer` frames, replacing one that
    // runs. Throws AudioError when the capture cannot start.
    virtual void start(const AudioFormat& format, int framesPerBuffer, Tap tap) = 0;
    // Ends the capture. When it returns, the tap is not called any more. Does nothing when idle.
    virtual void stop() = 0;
};
