#pragma once

#include "StandInEnd.h"
#include "platform/StandardOutput.h"

#include <QStringList>

#include <mutex>

// Keeps the console lines, from whichever thread they come.
class FakeStandardOutput final : public StandardOutput {
public:
    void writeLine(const QString& line) override
    {
        const std::lock_guard lock(m_mutex);
        m_lines.append(line);
    }

    QStringList lines() const
    {
        const std::lock_guard lock(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_lines;
    // Written by the capture thread.
    StandInEnd m_end{"FakeStandardOutput"};
};
