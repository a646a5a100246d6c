#include "FakeAacFileWriter.h"

#include "platform/AudioError.h"

#include <QFile>

#include <cstdio>

void FakeAacFileWriter::open(const QString& path, const AacFileSettings& fileSettings)
{
    close();
    if (openFailure)
        throw AudioError(*openFailure);
    // Not a QFile: this runs on the recorder's worker thread, which uses no QObject.
    std::FILE* const file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        throw AudioError("cannot create " + path.toStdString());
    std::fclose(file);
    openedPaths.append(path);
    settings = fileSettings;
    appendedFrames = 0;
    m_open = true;
}

void FakeAacFileWriter::append(const AudioBuffer& buffer)
{
    if (appendFailure)
        throw AudioError(*appendFailure);
    appendedFrames += buffer.frameLength;
}

void FakeAacFileWriter::close()
{
    if (!m_open)
        return;
    if (onClose)
        onClose();
    ++closes;
    m_open = false;
}
