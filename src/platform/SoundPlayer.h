#pragma once

#include <QString>

// The program's own short sounds, played through the desktop's audio output.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Starts the sound `name` (its base name, "start_recording") and returns without waiting for the
    // sound or the audio server. A sound that is missing or cannot be played is skipped silently.
    virtual void play(const QString& name) = 0;
};
