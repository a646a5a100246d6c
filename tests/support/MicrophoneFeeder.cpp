/*
 * Plays a sound into the named pipe behind an audio server's pipe source, looping it in real time
 * until the feeder is destroyed. The static helpers read the pipe's format from the environment
 * and build the sound: speech through espeak-ng and sox, or zeroed silence. The constructor
 * empties the pipe and opens it for writing. A thread then writes 10 ms chunks until the
 * destructor sets the stop flag.
 */
#include "MicrophoneFeeder.h"

#include "RunProgram.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>

std::optional<MicrophoneFeeder::Pipe> MicrophoneFeeder::fromEnvironment()
{
    const QString path = qEnvironmentVariable("SONDREL_TEST_MICROPHONE");
    const int rate = qEnvironmentVariableIntValue("SONDREL_TEST_MICROPHONE_RATE");
    const int channels = qEnvironmentVariableIntValue("SONDREL_TEST_MICROPHONE_CHANNELS");
    // qEnvironmentVariableIntValue gives 0 for an unset or non-numeric variable, so any missing
    // setting yields no pipe.
    if (path.isEmpty() || rate <= 0 || channels <= 0)
        return std::nullopt;
    return Pipe{path, rate, channels};
}

QByteArray MicrophoneFeeder::speech(const Pipe& pipe, const QString& text)
{
    // The temporary folder and both files are removed when this returns, after the raw file has
    // been read.
    const QTemporaryDir folder;
    const QString wave = folder.filePath("speech.wav");
    const QString raw = folder.filePath("speech.raw");
    if (!runProgram("espeak-ng", {"-w", wave, text}) ||
        !runProgram("sox", {"-q", wave, "-t", "raw", "-e", "signed-integer", "-b", "16", "-L", "-r",
                            QString::number(pipe.sampleRate), "-c", QString::number(pipe.channels), raw}))
        return {};
    QFile file(raw);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray MicrophoneFeeder::silence(const Pipe& pipe, int milliseconds)
{
    // Multiplying before dividing keeps short spans exact: 48000 Hz, 250 ms, 2 channels gives
    // 48000*250/1000 = 12000 frames, times 2 channels times 2 bytes, which is 48000 bytes.
    return QByteArray(qsizetype(pipe.sampleRate) * milliseconds / 1000 * pipe.channels * 2, '\0');
}

MicrophoneFeeder::MicrophoneFeeder(Pipe pipe, QByteArray sound) : m_pipe(std::move(pipe)), m_sound(std::move(sound))
{
    // The audio server reads the pipe only while something records, so an earlier feeder may have
    // left sound in it that would reach the next recording at once: it is dropped.
    if (const int reader = ::open(QFile::encodeName(m_pipe.path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        reader >= 0) {
        char buffer[65536];
        while (::read(reader, buffer, sizeof buffer) > 0) {
        }
        ::close(reader);
    }
    // Non-blocking: a reader that stops reading must not hang the test.
    m_fd = ::open(QFile::encodeName(m_pipe.path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // An empty sound gets no thread, since play takes positions modulo its size.
    if (m_fd >= 0 && !m_sound.isEmpty())
        m_thread = std::thread([this] { play(); });
}

MicrophoneFeeder::~MicrophoneFeeder()
{
    // The thread checks the flag once per 10 ms period, so the join waits about one chunk at most;
    // the descriptor is closed only after that, because the thread writes to it.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

void MicrophoneFeeder::play()
{
    using namespace std::chrono;
    constexpr auto period = milliseconds(10);
    const qsizetype frameBytes = qsizetype(m_pipe.channels) * 2;
    // 10 ms of audio: at 48000 Hz stereo, 480 frames of 4 bytes, which is 1920 bytes.
    const qsizetype chunk = qsizetype(m_pipe.sampleRate) / 100 * frameBytes;
    qsizetype position = 0;
    auto next = steady_clock::now();
    while (!m_stop) {
        QByteArray data;
        while (data.size() < chunk) {
            // A chunk may run past the end of the sound and continue from its start, which is what
            // makes it loop.
            const qsizetype take = std::min(chunk - data.size(), m_sound.size() - position);
            data.append(m_sound.constData() + position, take);
            position = (position + take) % m_sound.size();
        }
        // A full pipe drops the chunk, as a microphone drops samples nobody reads.
        [[maybe_unused]] const ssize_t written = ::write(m_fd, data.constData(), std::size_t(data.size()));
        // Advancing a fixed deadline keeps the pace steady however long each write takes.
        next += period;
        std::this_thread::sleep_until(next);
    }
}
