#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <optional>
#include <thread>

// Plays sound into the pipe behind a PulseAudio pipe source, in real time, as a microphone would
// deliver it: 16-bit little-endian samples, interleaved. The sound loops until the feeder goes away.
// The server reads the pipe only while something records; meanwhile the pipe fills up and the
// feeder drops what does not fit.
class MicrophoneFeeder {
public:
    struct Pipe {
        QString path;
        int sampleRate = 0;
        int channels = 0;
    };

    // The pipe source the test script set up as the audio server's default source.
    static std::optional<Pipe> fromEnvironment();
    // Spoken English in the pipe's format (espeak-ng, converted with sox); empty when that fails.
    static QByteArray speech(const Pipe& pipe, const QString& text);
    static QByteArray silence(const Pipe& pipe, int milliseconds);

    MicrophoneFeeder(Pipe pipe, QByteArray sound);
    ~MicrophoneFeeder();
    MicrophoneFeeder(const MicrophoneFeeder&) = delete;
    MicrophoneFeeder& operator=(const MicrophoneFeeder&) = delete;

    // False when the pipe could not be opened.
    bool isPlaying() const { return m_fd >= 0; }

private:
    void play();

    Pipe m_pipe;
    QByteArray m_sound;
    int m_fd = -1;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};
