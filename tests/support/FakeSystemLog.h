#pragma once

#include "StandInEnd.h"
#include "platform/SystemLog.h"

#include <QMutex>
#include <QStringList>

// Keeps every line the code under test logged, from whichever thread.
class FakeSystemLog final : public SystemLog {
public:
    void write(const QString& line) override
    {
        const QMutexLocker locker(&m_mutex);
        m_lines.append(line);
    }

    QStringList lines() const
    {
        const QMutexLocker locker(&m_mutex);
        return m_lines;
    }

    void clear()
    {
        const QMutexLocker locker(&m_mutex);
        m_lines.clear();
    }

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
    // Written by the stores' workers.
    StandInEnd m_end{"FakeSystemLog"};
};
