#pragma once

#include "platform/AacFileWriter.h"

#include <QStringList>

#include <atomic>
#include <optional>
#include <string>

// Stands for the encoder: open() creates an empty file at the path, so that tests can see which
// files exist, and the writer counts what it was given.
class FakeAacFileWriter final : public AacFileWriter {
public:
    void open(const QString& path, const AacFileSettings& settings) override;
    void append(const AudioBuffer& buffer) override;
    void close() override;
    bool isOpen() const override { return m_open; }

    // When set, open() or append() fails with this description.
    std::optional<std::string> openFailure;
    std::optional<std::string> appendFailure;

    QStringList openedPaths;
    AacFileSettings settings;
    std::atomic<int> appendedFrames = 0;
    int closes = 0;

private:
    bool m_open = false;
};
