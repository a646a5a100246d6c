#pragma once

#include "platform/SerialWorker.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

class AacFileWriter;
class AudioInput;
class MicrophoneAccess;
class StandardOutput;

// Records the microphone into a new AAC file in the temporary folder while the hotkey is held, and
// publishes the input's level (0 to 1) on the main thread. Capture and encoding run on the input's
// capture thread. Starting and stopping wait for the audio server and the disk, so their platform work
// runs on a worker thread of the recorder's own, one call after another in the order asked for; the
// rest runs on the thread that owns the recorder. Nothing waits for that work, so the input, the file
// writer and the standard output must outlive it: the program's end waits for it (BackgroundThreads).
class AudioRecorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(float audioLevel READ audioLevel NOTIFY audioLevelChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)

public:
    // Frames per captured buffer; one level is published per buffer.
    static constexpr int bufferSize = 1024;
    // The encoder's high quality level (of 127).
    static constexpr int encoderQuality = 96;

    AudioRecorder(AudioInput& input, AacFileWriter& fileWriter, MicrophoneAccess& microphoneAccess,
                  StandardOutput& standardOutput, QObject* parent = nullptr);
    // Returns at once. A running recording is still ended and its file completed, after the platform
    // work already asked for; a start that has not opened its file by then records nothing.
    ~AudioRecorder() override;

    float audioLevel() const { return m_audioLevel; }
    bool isRecording() const { return m_isRecording; }
    // The file of the current or the most recent recording.
    std::optional<QUrl> recordingURL() const { return m_recordingURL; }

    // Whether the program may record; asks the user where the platform has not decided yet.
    [[nodiscard]] QCoro::Task<bool> requestMicrophonePermission();
    // Starts recording into a new file and finishes once the capture runs. Throws RecordingError
    // (invalidFormat) when the input has no usable format, and the platform's AudioError when the
    // file or the capture fails. Callers refuse a second start while recording.
    [[nodiscard]] QCoro::Task<> startRecording();
    // Ends the recording and returns its completed file; nothing when no recording runs or is being
    // started. A stop asked for while the start is still under way ends that recording once it runs.
    [[nodiscard]] QCoro::Task<std::optional<QUrl>> stopRecording();
    // Removes the most recent recording's file, ignoring a failure.
    void cleanup();

Q_SIGNALS:
    // Emitted on every assignment, also of an unchanged value.
    void audioLevelChanged(float audioLevel);
    void isRecordingChanged(bool isRecording);

private:
    struct Capture;

    void publishAudioLevel(float level, quint64 recording);
    void setAudioLevel(float level);
    void setIsRecording(bool recording);

    MicrophoneAccess& m_microphoneAccess;
    StandardOutput& m_standardOutput;
    // What the worker's jobs and the capture tap use; they keep it after the recorder is gone.
    std::shared_ptr<Capture> m_capture;

    float m_audioLevel = 0;
    bool m_isRecording = false;
    std::optional<QUrl> m_recordingURL;
    // Numbers the recordings, so that a level still queued from an earlier one is not published.
    quint64 m_recordingNumber = 0;
    // The recording whose start succeeded and which no stop has ended yet; 0 when none.
    quint64 m_runningRecording = 0;
    int m_startsUnderWay = 0;
    // The platform work of the starts and stops, in the order they were asked.
    SerialWorker m_worker;
};
