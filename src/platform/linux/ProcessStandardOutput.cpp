#include "platform/linux/ProcessStandardOutput.h"

#include <cstdio>

void ProcessStandardOutput::writeLine(const QString& line)
{
    const QByteArray utf8 = line.toUtf8() + '\n';
    std::fwrite(utf8.constData(), 1, std::size_t(utf8.size()), stdout);
    std::fflush(stdout);
}
