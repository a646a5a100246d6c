#pragma once

#include "platform/AacFileWriter.h"

#include <memory>

// Encodes AAC (FFmpeg's own encoder) into an MPEG-4 audio file (.m4a) with libavformat.
class FfmpegAacFileWriter final : public AacFileWriter {
public:
    FfmpegAacFileWriter();
    ~FfmpegAacFileWriter() override;
    FfmpegAacFileWriter(const FfmpegAacFileWriter&) = delete;
    FfmpegAacFileWriter& operator=(const FfmpegAacFileWriter&) = delete;

    void open(const QString& path, const AacFileSettings& settings) override;
    void append(const AudioBuffer& buffer) override;
    void close() override;
    bool isOpen() const override { return m_file != nullptr; }

    struct File;

private:
    std::unique_ptr<File> m_file;
};
