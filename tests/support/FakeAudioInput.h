#pragma once

#include "StandInEnd.h"
#include "platform/AudioInput.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A microphone the test plays: it reports `inputFormat` and hands the buffers the test delivers to
// the tap, from whatever thread delivers them, as long as a capture runs.
class FakeAudioInput final : public AudioInput {
public:
    AudioFormat format() override
    {
        if (onFormat)
            onFormat();
        return inputFormat;
    }
    void start(const AudioFormat& format, int framesPerBuffer, Tap tap) override;
    void stop() override;

    // One buffer of these channels' samples; false when no capture runs.
    bool deliver(const std::vector<std::vector<float>>& channels);
    // A buffer with channels but no frames, or with no channels at all.
    bool deliverEmpty(int channelCount);
    bool isRunning() const;

    AudioFormat inputFormat{48000, 2};
    // Runs in every format(), on the asking thread, before the answer: a test blocks in it to play an
    // audio server that does not answer.
    std::function<void()> onFormat;
    // Runs in every stop(), on the stopping thread, while buffers still reach the tap: a test blocks in
    // it to play a server that takes its time to end the capture.
    std::function<void()> onStop;
    // When set, start() fails with this description.
    std::optional<std::string> startFailure;

    AudioFormat startedFormat;
    int framesPerBuffer = 0;
    int starts = 0;

private:
    mutable std::mutex m_mutex;
    Tap m_tap;
    // Started and stopped by the recorder's worker.
    StandInEnd m_end{"FakeAudioInput"};
};
