#pragma once

#include "platform/SystemLog.h"

// A system log that drops every line, for measurements that must not include writing them.
class NoLog final : public SystemLog {
public:
    void write(const QString&) override {}
};
