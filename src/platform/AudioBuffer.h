#pragma once

#include <span>

// One block of captured audio: `frameLength` 32-bit float samples for each channel, every channel in
// an array of its own (non-interleaved). The arrays belong to the capture and live only for the call
// that receives the buffer.
struct AudioBuffer {
    std::span<const float* const> channels;
    int frameLength = 0;

    int channelCount() const { return static_cast<int>(channels.size()); }
};
