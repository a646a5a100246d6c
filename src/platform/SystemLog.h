#pragma once

#include <QString>

// Diagnostic lines of the program, each starting with its component tag ("[Pipeline] ...").
// The line is data: it is never interpreted as a format.
class SystemLog {
public:
    virtual ~SystemLog() = default;
    virtual void write(const QString& line) = 0;
};
