#pragma once

#include "platform/SystemLog.h"

// Writes each line to syslog under the tag "Sondrel" (the journal keeps it) and to standard error.
class SyslogSystemLog final : public SystemLog {
public:
    SyslogSystemLog();
    ~SyslogSystemLog() override;
    SyslogSystemLog(const SyslogSystemLog&) = delete;
    SyslogSystemLog& operator=(const SyslogSystemLog&) = delete;

    void write(const QString& line) override;
};
