#pragma once

#include <QString>

// Diagnostic lines of the program, each starting with its component tag ("[Pipeline] ...").
// The line is data: it is never interpreted as a format.
//
// Implementations are thread-safe: the history store writes from its own thread while the main
// thread writes too. Each line arrives whole, and lines written by one thread keep their order.
class SystemLog {
public:
    virtual ~SystemLog() = default;
    virtual void write(const QString& line) = 0;
};
