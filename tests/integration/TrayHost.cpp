#include "TrayHost.h"

#include "ReadyDeadline.h"
#include "StopProcess.h"
#include "X11Probe.h"

#include <QTest>

TrayHost::TrayHost(const std::optional<QColor>& panel)
{
    QStringList arguments{"--edge",   "top", "--align",       "right", "--widthtype",       "request",
                          "--height", "24",  "--SetDockType", "true",  "--SetPartialStrut", "true"};
    // An opaque tint over the desktop's background: the panel is that colour.
    if (panel) {
        const QString tint = QStringLiteral("0x") + panel->name().mid(1);
        arguments += QStringList{"--transparent", "true", "--alpha", "0", "--tint", tint};
    } else {
        arguments += QStringList{"--transparent", "false"};
    }
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(QStringLiteral("trayer"), arguments);
    m_running = m_process.waitForStarted(readyDeadlineMs) &&
                QTest::qWaitFor([] { return x11probe::selectionOwner("_NET_SYSTEM_TRAY_S0") != 0; }, readyDeadlineMs);
}

TrayHost::~TrayHost()
{
    stopProcess(m_process);
    // The selection goes with its owner; the next tray must not find it taken.
    static_cast<void>(
        QTest::qWaitFor([] { return x11probe::selectionOwner("_NET_SYSTEM_TRAY_S0") == 0; }, readyDeadlineMs));
}
