#pragma once

#include "platform/SystemLog.h"

#include <QMutex>

// Writes each line to syslog under the tag "Sondrel" (the journal keeps it) and to standard error,
// one line at a time, so that both hold the lines of all threads in the same order.
class SyslogSystemLog final : public SystemLog {
public:
    SyslogSystemLog();
    ~SyslogSystemLog() override;
    SyslogSystemLog(const SyslogSystemLog&) = delete;
    SyslogSystemLog& operator=(const SyslogSystemLog&) = delete;

    void write(const QString& line) override;

private:
    QMutex m_mutex;
};
