/*
 * Opens the syslog connection for the object's life and writes each line to it and to standard
 * error.
 */
#include "platform/linux/SyslogSystemLog.h"

#include <cstdio>
#include <syslog.h>

SyslogSystemLog::SyslogSystemLog()
{
    openlog("Sondrel", LOG_PID, LOG_USER);
}

SyslogSystemLog::~SyslogSystemLog()
{
    closelog();
}

void SyslogSystemLog::write(const QString& line)
{
    const QByteArray utf8 = line.toUtf8();
    const QMutexLocker locker(&m_mutex);
    // The line is passed as an argument to a fixed format, so a percent sign in it is printed as
    // it is.
    syslog(LOG_INFO, "%s", utf8.constData());
    std::fprintf(stderr, "%s\n", utf8.constData());
}
