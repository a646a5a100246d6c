/*
 * Starts a dbus-daemon of the test's own, listening on a Unix socket in a temporary folder and set
 * up by a file written to that same folder. It counts as running only once a probe connection
 * succeeds, and the destructor stops it. The config lists no service folders, and address() names
 * the socket that the config's listen line uses.
 */
#include "PrivateSessionBus.h"

#include "ReadyDeadline.h"
#include "StopProcess.h"

#include <QDBusConnection>
#include <QFile>
#include <QTest>

PrivateSessionBus::PrivateSessionBus()
{
    const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    // If the config cannot be written, the daemon never starts and m_running stays false.
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                   .arg(m_folder.filePath(QStringLiteral("bus")))
                   .toUtf8());
    file.close();
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    // With --nofork the daemon stays the very process m_process tracks, so stopProcess can end it.
    m_process.start(QStringLiteral("dbus-daemon"), {"--config-file=" + config, "--nofork", "--nopidfile"});
    if (!m_process.waitForStarted(readyDeadlineMs))
        return;
    const QString probe = QStringLiteral("sondrel-private-bus-probe");
    // waitForStarted only means the process exists, not that its socket is up. Each try drops the
    // named probe connection so that the next try opens a fresh one.
    m_running = QTest::qWaitFor(
        [&] {
            const bool connected = QDBusConnection::connectToBus(address(), probe).isConnected();
            QDBusConnection::disconnectFromBus(probe);
            return connected;
        },
        readyDeadlineMs);
}

PrivateSessionBus::~PrivateSessionBus()
{
    stopProcess(m_process);
}

QString PrivateSessionBus::address() const
{
    return QStringLiteral("unix:path=") + m_folder.filePath(QStringLiteral("bus"));
}
