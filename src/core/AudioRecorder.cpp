#include "core/AudioRecorder.h"

#include "core/RecordingError.h"
#include "platform/AacFileWriter.h"
#include "platform/AudioInput.h"
#include "platform/MicrophoneAccess.h"
#include "platform/StandardOutput.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// The level of a buffer's first channel: its RMS in dB, with -50 dB and below as 0 and full scale
// as 1. A buffer without samples has no level.
std::optional<float> levelOf(const AudioBuffer& buffer)
{
    if (buffer.channels.empty() || buffer.frameLength <= 0)
        return std::nullopt;
    const float* samples = buffer.channels.front();
    float sum = 0;
    for (int i = 0; i < buffer.frameLength; ++i)
        sum += samples[i] * samples[i];
    const float rms = std::sqrt(sum / static_cast<float>(buffer.frameLength));
    const float decibels = 20 * std::log10(std::max(rms, 0.000001f));
    return std::max(0.0f, std::min(1.0f, (decibels + 50) / 50));
}

QString newRecordingName()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".m4a");
}

} // namespace

// The platform side of the recordings: started, stopped and captured on other threads than the
// recorder's, which may go while a start waits for the audio server.
struct AudioRecorder::Capture : std::enable_shared_from_this<Capture> {
    Capture(AudioInput& input, AacFileWriter& fileWriter, StandardOutput& standardOutput, AudioRecorder& owner)
        : input(input), fileWriter(fileWriter), standardOutput(standardOutput), owner(&owner)
    {
    }

    // Runs on the worker thread. Throws what the platform threw.
    void start(const QString& path, quint64 recording)
    {
        if (isOwnerGone())
            return;
        // A capture that still runs would write into the file that open() is about to complete.
        input.stop();

        const AudioFormat format = input.format();
        if (!(format.sampleRate > 0))
            throw RecordingError(RecordingError::Code::invalidFormat);
        // The server may have taken its time: a recorder gone meanwhile leaves no file behind.
        if (isOwnerGone())
            return;

        fileWriter.open(
            path,
            {.sampleRate = format.sampleRate, .channelCount = format.channelCount, .encoderQuality = encoderQuality});
        try {
            input.start(format, bufferSize, [self = shared_from_this(), recording](const AudioBuffer& buffer) {
                self->capture(buffer, recording);
            });
        } catch (...) {
            // The file stays where it is, but its encoder and descriptor are not held until the next start.
            closeFileQuietly();
            throw;
        }
    }

    // Runs on the worker thread.
    void end()
    {
        // No buffer reaches the file once the capture has stopped, so closing it completes it.
        input.stop();
        closeFileQuietly();
    }

    void closeFileQuietly()
    {
        try {
            fileWriter.close();
        } catch (const std::exception&) {
            // Either a start's own failure is the one the caller needs to see, or the file stays as far
            // as it was written, which its reader reports.
        }
    }

    // Runs on the capture thread.
    void capture(const AudioBuffer& buffer, quint64 recording)
    {
        if (fileWriter.isOpen()) {
            try {
                fileWriter.append(buffer);
            } catch (const std::exception& error) {
                standardOutput.writeLine(QStringLiteral("Error writing audio buffer: ") +
                                         QString::fromUtf8(error.what()));
            }
        }
        if (const std::optional<float> level = levelOf(buffer)) {
            // Under the lock, so that the recorder does not go while the level is posted to it; it
            // drops what was posted to it and not yet delivered as it goes.
            const std::lock_guard lock(ownerLock);
            if (owner)
                owner->publishAudioLevel(*level, recording);
        }
    }

    bool isOwnerGone()
    {
        const std::lock_guard lock(ownerLock);
        return owner == nullptr;
    }

    void forgetOwner()
    {
        const std::lock_guard lock(ownerLock);
        owner = nullptr;
    }

    AudioInput& input;
    AacFileWriter& fileWriter;
    StandardOutput& standardOutput;
    std::mutex ownerLock;
    AudioRecorder* owner;
};

AudioRecorder::AudioRecorder(AudioInput& input, AacFileWriter& fileWriter, MicrophoneAccess& microphoneAccess,
                             StandardOutput& standardOutput, QObject* parent)
    : QObject(parent), m_microphoneAccess(microphoneAccess), m_standardOutput(standardOutput),
      m_capture(std::make_shared<Capture>(input, fileWriter, standardOutput, *this))
{
}

AudioRecorder::~AudioRecorder()
{
    m_capture->forgetOwner();
    // After the starts and stops still queued, so that nothing is left running.
    m_worker.post([capture = m_capture] { capture->end(); });
}

QCoro::Task<bool> AudioRecorder::requestMicrophonePermission()
{
    MicrophoneAccess& access = m_microphoneAccess;
    switch (co_await access.authorizationStatus()) {
    case MicrophoneAccess::AuthorizationStatus::authorized:
        co_return true;
    case MicrophoneAccess::AuthorizationStatus::notDetermined:
        co_return co_await access.requestAccess();
    case MicrophoneAccess::AuthorizationStatus::denied:
    case MicrophoneAccess::AuthorizationStatus::restricted:
        break;
    }
    co_return false;
}

QCoro::Task<> AudioRecorder::startRecording()
{
    m_recordingURL = QUrl::fromLocalFile(QDir(QDir::tempPath()).filePath(newRecordingName()));
    const QString path = m_recordingURL->toLocalFile();
    const quint64 recording = ++m_recordingNumber;
    const QPointer<AudioRecorder> self(this);
    ++m_startsUnderWay;
    std::exception_ptr failure;
    try {
        // Named, not a temporary of the await expression: GCC 12 may destroy those twice.
        const QFuture<void> started =
            m_worker.submit([capture = m_capture, path, recording] { capture->start(path, recording); });
        co_await started;
    } catch (...) {
        failure = std::current_exception();
    }
    // A recorder destroyed meanwhile has ended the capture itself.
    if (self)
        --m_startsUnderWay;
    if (failure)
        std::rethrow_exception(failure);
    if (!self)
        co_return;

    m_runningRecording = recording;
    setIsRecording(true);
    m_standardOutput.writeLine(QStringLiteral("Recording started: ") + path);
}

QCoro::Task<std::optional<QUrl>> AudioRecorder::stopRecording()
{
    if (m_runningRecording == 0 && m_startsUnderWay == 0)
        co_return std::nullopt;
    // The most recent recording: running, or still being started, in which case the stop's work is
    // queued after the start's.
    const quint64 recording = m_recordingNumber;
    const std::optional<QUrl> url = m_recordingURL;
    const QPointer<AudioRecorder> self(this);
    const QFuture<void> ended = m_worker.submit([capture = m_capture] { capture->end(); });
    co_await ended;
    // Nothing to report when the start failed, or when another stop reported this recording first.
    if (!self || m_runningRecording != recording)
        co_return std::nullopt;

    m_runningRecording = 0;
    setIsRecording(false);
    setAudioLevel(0);
    m_standardOutput.writeLine(QStringLiteral("Recording stopped: ") + url->toLocalFile());
    co_return url;
}

void AudioRecorder::cleanup()
{
    if (m_recordingURL && QFile::exists(m_recordingURL->toLocalFile()))
        QFile::remove(m_recordingURL->toLocalFile());
}

// Runs on the capture thread, with the recorder's lifetime held off.
void AudioRecorder::publishAudioLevel(float level, quint64 recording)
{
    QMetaObject::invokeMethod(
        this,
        [this, recording, level] {
            if (m_isRecording && recording == m_runningRecording)
                setAudioLevel(level);
        },
        Qt::QueuedConnection);
}

void AudioRecorder::setAudioLevel(float level)
{
    m_audioLevel = level;
    Q_EMIT audioLevelChanged(level);
}

void AudioRecorder::setIsRecording(bool recording)
{
    m_isRecording = recording;
    Q_EMIT isRecordingChanged(recording);
}
