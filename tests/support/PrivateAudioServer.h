#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

// A PulseAudio server of the test's own, in a temporary folder, stopped when the object goes away:
// without any source, or with a pipe source (16-bit little-endian) as its only and default source;
// with a speaker (a null sink whose monitor source records what it plays) or without any output.
class PrivateAudioServer {
public:
    struct PipeSource {
        int sampleRate = 48000;
        int channels = 2;
    };

    explicit PrivateAudioServer(std::optional<PipeSource> pipeSource = std::nullopt, bool speaker = false);
    ~PrivateAudioServer();
    PrivateAudioServer(const PrivateAudioServer&) = delete;
    PrivateAudioServer& operator=(const PrivateAudioServer&) = delete;

    bool isRunning() const { return m_running; }
    // The server's process, for a test that stops and continues it.
    qint64 processId() const { return m_process.processId(); }
    // libpulse's server string for it.
    QByteArray address() const;
    // The pipe of the pipe source.
    QString pipePath() const { return m_folder.filePath("microphone"); }
    // The source that records what the speaker plays.
    static QByteArray speakerMonitor() { return "speaker.monitor"; }
    // The server's log, for a failure message.
    QString log() const;

    // A stalled server keeps its connections open and answers nothing, like a hung audio server.
    void setStalled(bool stalled);

private:
    // Whether the server answers a client's request before the deadline.
    bool answers(const QDeadlineTimer& deadline) const;

    QTemporaryDir m_folder;
    QProcess m_process;
    bool m_running = false;
    bool m_stalled = false;
};
