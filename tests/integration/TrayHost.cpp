#include "TrayHost.h"

#include "ReadyDeadline.h"
#include "X11Probe.h"

#include <QTest>

TrayHost::TrayHost()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(QStringLiteral("trayer"),
                    {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24", "--SetDockType",
                     "true", "--SetPartialStrut", "true", "--transparent", "false"});
    m_running = m_process.waitForStarted(readyDeadlineMs) &&
                QTest::qWaitFor([] { return x11probe::selectionOwner("_NET_SYSTEM_TRAY_S0") != 0; }, readyDeadlineMs);
}

TrayHost::~TrayHost()
{
    m_process.terminate();
    if (!m_process.waitForFinished(3000))
        m_process.kill();
    m_process.waitForFinished(3000);
    // The selection goes with its owner; the next tray must not find it taken.
    static_cast<void>(
        QTest::qWaitFor([] { return x11probe::selectionOwner("_NET_SYSTEM_TRAY_S0") == 0; }, readyDeadlineMs));
}
