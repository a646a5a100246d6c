#pragma once

#include "platform/AudioInput.h"

#include <QByteArray>

#include <chrono>
#include <memory>
#include <optional>
#include <pulse/channelmap.h>
#include <pulse/simple.h>

// What the audio server tells about its sources, asked over a short-lived connection of our own, and
// the streams of libpulse's simple API.
namespace pulse {

struct SimpleFree {
    void operator()(pa_simple* stream) const { pa_simple_free(stream); }
};
using SimplePtr = std::unique_ptr<pa_simple, SimpleFree>;

struct Source {
    QByteArray name;
    AudioFormat format;
    pa_channel_map channelMap;
};

// The source the user chose as default on `server` (libpulse's server string; empty for the user's
// own server). Nothing when there is no server, it has no default source, or it does not answer
// within `timeout`. Never starts a server. The wait for its answers is away from work (see
// BackgroundThreads).
std::optional<Source> defaultSource(const QByteArray& server,
                                    std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

} // namespace pulse
