#include "core/AudioRecorder.h"

#include "core/RecordingError.h"
#include "platform/AacFileWriter.h"
#include "platform/AudioInput.h"
#include "platform/MicrophoneAccess.h"
#include "platform/StandardOutput.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <algorithm>
#include <cmath>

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

AudioRecorder::AudioRecorder(AudioInput& input, AacFileWriter& fileWriter, MicrophoneAccess& microphoneAccess,
                             StandardOutput& standardOutput, QObject* parent)
    : QObject(parent), m_input(input), m_fileWriter(fileWriter), m_microphoneAccess(microphoneAccess),
      m_standardOutput(standardOutput)
{
}

AudioRecorder::~AudioRecorder()
{
    m_input.stop();
    m_fileWriter.close();
}

QCoro::Task<bool> AudioRecorder::requestMicrophonePermission()
{
    MicrophoneAccess& access = m_microphoneAccess;
    switch (access.authorizationStatus()) {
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

void AudioRecorder::startRecording()
{
    m_recordingURL = QUrl::fromLocalFile(QDir(QDir::tempPath()).filePath(newRecordingName()));
    // A capture that still runs would write into the file that open() is about to complete.
    m_input.stop();

    const AudioFormat format = m_input.format();
    if (!(format.sampleRate > 0))
        throw RecordingError(RecordingError::Code::invalidFormat);

    m_fileWriter.open(
        recordingPath(),
        {.sampleRate = format.sampleRate, .channelCount = format.channelCount, .encoderQuality = encoderQuality});
    const quint64 recording = ++m_recordingNumber;
    try {
        m_input.start(format, bufferSize,
                      [this, recording](const AudioBuffer& buffer) { capture(buffer, recording); });
    } catch (...) {
        // The file stays where it is, but its encoder and descriptor are not held until the next start.
        closeFileQuietly();
        throw;
    }

    setIsRecording(true);
    m_standardOutput.writeLine(QStringLiteral("Recording started: ") + recordingPath());
}

void AudioRecorder::closeFileQuietly()
{
    try {
        m_fileWriter.close();
    } catch (const std::exception&) {
        // The start's own failure is the one the caller needs to see.
    }
}

std::optional<QUrl> AudioRecorder::stopRecording()
{
    if (!m_isRecording)
        return std::nullopt;
    // No buffer reaches the file once the capture has stopped, so closing it completes it.
    m_input.stop();
    m_fileWriter.close();
    setIsRecording(false);
    setAudioLevel(0);
    m_standardOutput.writeLine(QStringLiteral("Recording stopped: ") + recordingPath());
    return m_recordingURL;
}

void AudioRecorder::cleanup()
{
    if (m_recordingURL && QFile::exists(m_recordingURL->toLocalFile()))
        QFile::remove(m_recordingURL->toLocalFile());
}

// Runs on the capture thread.
void AudioRecorder::capture(const AudioBuffer& buffer, quint64 recording)
{
    if (m_fileWriter.isOpen()) {
        try {
            m_fileWriter.append(buffer);
        } catch (const std::exception& error) {
            m_standardOutput.writeLine(QStringLiteral("Error writing audio buffer: ") +
                                       QString::fromUtf8(error.what()));
        }
    }
    updateAudioLevel(buffer, recording);
}

void AudioRecorder::updateAudioLevel(const AudioBuffer& buffer, quint64 recording)
{
    const std::optional<float> level = levelOf(buffer);
    if (!level)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, recording, level = *level] {
            if (m_isRecording && recording == m_recordingNumber)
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

QString AudioRecorder::recordingPath() const
{
    return m_recordingURL ? m_recordingURL->toLocalFile() : QStringLiteral("unknown");
}
