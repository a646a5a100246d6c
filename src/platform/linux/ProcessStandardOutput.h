#pragma once

#include "platform/StandardOutput.h"

// Writes each line to the process's standard output at once, even when it is a pipe.
class ProcessStandardOutput final : public StandardOutput {
public:
    void writeLine(const QString& line) override;
};
