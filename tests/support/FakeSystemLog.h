#pragma once

#include "platform/SystemLog.h"

#include <QStringList>

// Keeps every line the code under test logged.
class FakeSystemLog final : public SystemLog {
public:
    void write(const QString& line) override { lines.append(line); }

    QStringList lines;
};
