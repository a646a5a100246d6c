/*
 * Starts a helper process with extra environment variables and forwards its standard error. It
 * splits the process's standard output into lines as they arrive. Lookups scan from the newest
 * line. The wait methods run the event loop, so readyRead keeps filling the lines while they wait.
 */
#include "X11Peer.h"

#include <QTest>

X11Peer::X11Peer(const QStringList& arguments, const QStringList& environment)
    : X11Peer(QStringLiteral(SONDREL_X11_PEER), arguments, environment)
{
}

X11Peer::X11Peer(const QString& program, const QStringList& arguments, const QStringList& environment)
{
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // Each variable is split at its first '=', so a value may itself hold '='. An entry with no
    // '=' gets an empty value.
    for (const QString& variable : environment)
        variables.insert(variable.section('=', 0, 0), variable.section('=', 1));
    m_process.setProcessEnvironment(variables);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { read(); });
    m_process.start(program, arguments);
    // A failed start is not reported here; later waits then just return nothing.
    m_process.waitForStarted(5000);
}

X11Peer::~X11Peer()
{
    // Closing standard input is what ends the peer client; a peer still running after 3 s is
    // killed.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000))
        m_process.kill();
    m_process.waitForFinished(3000);
}

void X11Peer::send(const QByteArray& bytes)
{
    m_process.write(bytes);
}

void X11Peer::read()
{
    m_pending += m_process.readAllStandardOutput();
    // An unfinished last line stays in m_pending until its newline arrives.
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
        m_lines.append(m_pending.left(end));
        m_pending.remove(0, end + 1);
    }
}

std::optional<QByteArray> X11Peer::lastLine(const QByteArray& prefix) const
{
    for (auto line = m_lines.crbegin(); line != m_lines.crend(); ++line) {
        // A bare prefix gives an empty array, which is not the same as no line at all.
        if (*line == prefix)
            return QByteArray();
        if (line->startsWith(prefix + ' '))
            return line->mid(prefix.size() + 1);
    }
    return std::nullopt;
}

std::optional<QByteArray> X11Peer::waitForLine(const QByteArray& prefix, int timeoutMs)
{
    // The wait stops early if the process has ended. The read after it picks up output that had
    // not yet been signalled.
    static_cast<void>(
        QTest::qWaitFor([&] { return lastLine(prefix) || m_process.state() == QProcess::NotRunning; }, timeoutMs));
    read();
    return lastLine(prefix);
}

std::optional<QString> X11Peer::waitForText(const QString& expected, int timeoutMs)
{
    const auto text = [this]() -> std::optional<QString> {
        const std::optional<QByteArray> line = lastLine("text");
        return line ? std::optional(QString::fromUtf8(QByteArray::fromPercentEncoding(*line))) : std::nullopt;
    };
    // Returns the latest text even when it differs from `expected`, so the caller's comparison
    // shows what the field really holds.
    static_cast<void>(QTest::qWaitFor([&] { return text() == expected; }, timeoutMs));
    return text();
}
