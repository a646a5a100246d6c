/*
 * Runs a pulseaudio process of its own in a temporary folder, with only the modules given on its
 * command line. It is isolated from the user's session through its runtime, state and bus paths.
 * The constructor counts the server as running only once pactl gets an answer over the native
 * socket, within one shared deadline. The destructor continues a stalled server before stopping
 * it.
 */
#include "PrivateAudioServer.h"

#include "ReadyDeadline.h"
#include "StopProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <csignal>

PrivateAudioServer::PrivateAudioServer(std::optional<PipeSource> pipeSource, bool speaker)
{
    // "-n" skips the default script, so only the modules loaded with -L exist; an idle time of -1
    // keeps the server alive without clients; log() reads the log file.
    QStringList arguments{"-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
                          "--log-target=file:" + m_folder.filePath("server.log")};
    // The pipe source first: once the socket exists, every module is loaded.
    if (pipeSource) {
        arguments << "-L"
                  << QStringLiteral(
                         "module-pipe-source source_name=microphone file=%1 format=s16le rate=%2 channels=%3")
                         .arg(pipePath())
                         .arg(pipeSource->sampleRate)
                         .arg(pipeSource->channels);
    }
    if (speaker)
        arguments << "-L"
                  << "module-null-sink sink_name=speaker";
    // The socket path is the one address() builds; anonymous auth lets clients connect without a
    // cookie.
    arguments
        << "-L"
        << QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=%1").arg(m_folder.filePath("native"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PULSE_RUNTIME_PATH", m_folder.path());
    environment.insert("PULSE_STATE_PATH", m_folder.path());
    // Away from the session bus, where another server owns the audio server's well-known name.
    environment.insert("XDG_RUNTIME_DIR", m_folder.path());
    // The bus address points at a path where nothing listens.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_folder.filePath("no-bus"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start("pulseaudio", arguments);
    // One deadline bounds both the process start and the readiness loop together.
    const QDeadlineTimer deadline(readyDeadlineMs);
    if (!m_process.waitForStarted(int(deadline.remainingTime())))
        return;

    // The socket is there before the server listens on it and serves its clients: it is running
    // once a client's request has its answer.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (QFile::exists(m_folder.filePath("native")) && answers(deadline)) {
            m_running = true;
            return;
        }
        QThread::msleep(20);
    }
}

bool PrivateAudioServer::answers(const QDeadlineTimer& deadline) const
{
    QProcess client;
    client.setStandardOutputFile(QProcess::nullDevice());
    client.setStandardErrorFile(QProcess::nullDevice());
    client.start("pactl", {"--server=" + QString::fromUtf8(address()), "info"});
    // The wait is never below 1 ms, so a spent deadline still gives a bounded wait.
    if (!client.waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
        // A client that hangs, as it does against a stalled server, is killed and reaped.
        client.kill();
        client.waitForFinished();
        return false;
    }
    return client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
}

PrivateAudioServer::~PrivateAudioServer()
{
    // A process held by SIGSTOP does not act on a termination signal until continued, so it is
    // continued first.
    setStalled(false);
    stopProcess(m_process, 5000);
}

QByteArray PrivateAudioServer::address() const
{
    return "unix:" + QFile::encodeName(m_folder.filePath("native"));
}

QString PrivateAudioServer::log() const
{
    QFile file(m_folder.filePath("server.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void PrivateAudioServer::setStalled(bool stalled)
{
    // The flag changes only when the signal was delivered; asking for the current state sends
    // nothing.
    if (stalled != m_stalled && signalProcess(m_process, stalled ? SIGSTOP : SIGCONT))
        m_stalled = stalled;
}
