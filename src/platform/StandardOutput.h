#pragma once

#include <QString>

// The process's standard output, for the few untagged console lines that are not diagnostics of the
// system log. Safe to call from any thread.
class StandardOutput {
public:
    virtual ~StandardOutput() = default;
    virtual void writeLine(const QString& line) = 0;
};
