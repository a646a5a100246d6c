#pragma once

#include "platform/BackgroundThreads.h"
#include "platform/SoundPlayer.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Plays the program's sounds, AIFF files named for the sound ("start_recording.aiff"), from a folder
// of Qt's resource system (the sounds built into the program) or of the file system. A thread of the
// player's own reads and decodes the file with FFmpeg and plays it on the audio server's default
// output with libpulse's simple API, so that neither the file nor a stalled audio server ever holds
// up the caller. One sound plays at a time: a newer play cuts short the sound still playing, and
// while the audio server does not answer only the newest request waits for it. The program's end
// does not wait for a thread held by the server or by a file (see BackgroundThreads).
class PulseSoundPlayer final : public SoundPlayer {
public:
    // `folder` holds the sounds; `server` is libpulse's server string, empty for the user's own server.
    explicit PulseSoundPlayer(QString folder = QStringLiteral(":/sounds"), QByteArray server = {});
    // Returns at once, also while the audio server stalls a playback or a file holds a load; the
    // thread ends when they let it go, and plays nothing more.
    ~PulseSoundPlayer() override;
    PulseSoundPlayer(const PulseSoundPlayer&) = delete;
    PulseSoundPlayer& operator=(const PulseSoundPlayer&) = delete;

    void play(const QString& name) override;

    struct Worker;

private:
    std::shared_ptr<Worker> m_worker;
    BackgroundThreads::Thread m_thread;
    bool m_started = false;
};
