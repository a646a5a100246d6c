#pragma once

#include "StandInEnd.h"
#include "platform/AacFileWriter.h"

#include <QStringList>

#include <atomic>
#include <functional>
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

    // Runs in every close() of an open file, on the closing thread: a test blocks in it to play a
    // disk that stalls.
    std::function<void()> onClose;
    // When set, open() or append() fails with this description.
    std::optional<std::string> openFailure;
    std::optional<std::string> appendFailure;

    QStringList openedPaths;
    AacFileSettings settings;
    std::atomic<int> appendedFrames = 0;
    int closes = 0;

private:
    // Asked on the capture thread.
    std::atomic<bool> m_open = false;
    // Opened and closed by the recorder's worker.
    StandInEnd m_end{"FakeAacFileWriter"};
};
