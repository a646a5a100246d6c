#include "FakeAudioInput.h"

#include "platform/AudioError.h"

void FakeAudioInput::start(const AudioFormat& format, int frames, Tap tap)
{
    if (startFailure)
        throw AudioError(*startFailure);
    const std::lock_guard lock(m_mutex);
    startedFormat = format;
    framesPerBuffer = frames;
    ++starts;
    m_tap = std::move(tap);
}

void FakeAudioInput::stop()
{
    if (onStop)
        onStop();
    const std::lock_guard lock(m_mutex);
    m_tap = nullptr;
}

bool FakeAudioInput::deliver(const std::vector<std::vector<float>>& channels)
{
    std::vector<const float*> pointers;
    pointers.reserve(channels.size());
    for (const std::vector<float>& channel : channels)
        pointers.push_back(channel.data());
    const std::lock_guard lock(m_mutex);
    if (!m_tap)
        return false;
    m_tap(AudioBuffer{.channels = pointers, .frameLength = channels.empty() ? 0 : int(channels.front().size())});
    return true;
}

bool FakeAudioInput::deliverEmpty(int channelCount)
{
    return deliver(std::vector<std::vector<float>>(std::size_t(channelCount)));
}

bool FakeAudioInput::isRunning() const
{
    const std::lock_guard lock(m_mutex);
    return bool(m_tap);
}
